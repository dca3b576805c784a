// The bank generator's reader over arbitrary text, and the cross-check of what
// it read against the shipped English bank, facts included: every problem
// must become a diagnostic, never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bankgen/Reader.h"

namespace {

const bankgen::BankFile& shippedBank() {
  static const bankgen::BankFile bank = [] {
    std::ifstream in(TRIVIA_CONTENT_DIR "/questions/en.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<bankgen::Diagnostic> diagnostics;
    return bankgen::readBank("en.txt", text.str(), diagnostics);
  }();
  return bank;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<bankgen::Diagnostic> diagnostics;
  bankgen::BankFile bank = bankgen::readBank("fuzz.txt", text, diagnostics);
  for (auto& d : diagnostics) (void)bankgen::formatDiagnostic(d);
  for (auto& e : bank.entries) (void)bankgen::joinOptions(e);
  std::vector<bankgen::BankFile> both{shippedBank(), std::move(bank)};
  bankgen::crossCheck(both, diagnostics);
  // The same text as a list of allowed facts: its reader must refuse what it cannot read.
  bankgen::checkFacts(both, bankgen::readFactAllowList("fuzz.txt", text, diagnostics), diagnostics);
  return 0;
}
