// bankgen OUT_DIR [--facts-allowed FILE] CLASS=FILE...
//
// Reads every bank file, checks each one and then all of them against the
// first, checks that no fact names another entry's answer unless FILE allows
// it, and writes OUT_DIR/game/data/CLASS.h and CLASS.cpp. If anything is
// wrong nothing is written, every problem is listed on stderr and the exit
// code is 1, which stops the build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bankgen/Emit.h"
#include "tools/bankgen/Reader.h"

namespace {

// The class name becomes the stem of the two output files, and the path is both what is opened and
// the file name readBank receives for its diagnostics.
struct Input {
  std::string className;
  std::string path;
};

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer before the stream is tested, so a write that fails only at the
  // flush, as on a full disk, is still reported.
  out.close();
  if (!out) {
    std::cerr << "bankgen: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

std::optional<std::string> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty optional marks a file that cannot be opened, which keeps it apart from an empty file,
  // whose text is "".
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: bankgen OUT_DIR [--facts-allowed FILE] CLASS=FILE...\n";
    return 2;
  }
  const std::filesystem::path outDir = std::filesystem::path(argv[1]) / "game" / "data";

  std::vector<Input> inputs;
  std::string allowPath;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // As the last argument the flag has no value, fails this test and is refused below for having
    // no '='.
    if (arg == "--facts-allowed" && i + 1 < argc) {
      allowPath = argv[++i];
      continue;
    }
    const auto equals = arg.find('=');
    // The split is at the first '=', so a path may hold more of them: "A=b=c" gives class "A" and
    // path "b=c", while "=b" and "A=" are refused.
    if (equals == std::string::npos || equals == 0 || equals + 1 == arg.size()) {
      std::cerr << "bankgen: expected CLASS=FILE, got '" << arg << "'\n";
      return 2;
    }
    inputs.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
  }

  std::vector<bankgen::Diagnostic> diagnostics;
  std::vector<bankgen::BankFile> banks;
  // Banks are added in argument order: the first becomes the one crossCheck measures the others
  // against, and banks[i] stays paired with inputs[i] for the writing loop.
  for (const auto& input : inputs) {
    const auto text = slurp(input.path);
    if (!text) {
      std::cerr << input.path << ": error: cannot open the question bank\n";
      return 1;
    }
    banks.push_back(bankgen::readBank(input.path, *text, diagnostics));
  }
  bankgen::crossCheck(banks, diagnostics);
  bankgen::FactAllowList allowList;
  if (!allowPath.empty()) {
    const auto text = slurp(allowPath);
    if (!text) {
      std::cerr << allowPath << ": error: cannot open the list of allowed facts\n";
      return 1;
    }
    allowList = bankgen::readFactAllowList(allowPath, *text, diagnostics);
  }
  bankgen::checkFacts(banks, allowList, diagnostics);

  // readBank keeps broken entries, so the banks are fit to emit only past this point, and nothing
  // has touched the disk yet.
  if (!diagnostics.empty()) {
    for (const auto& diagnostic : diagnostics) std::cerr << bankgen::formatDiagnostic(diagnostic) << "\n";
    std::cerr << "bankgen: " << diagnostics.size() << " problem(s) in the question banks\n";
    return 1;
  }

  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::cerr << "bankgen: cannot create " << outDir.string() << ": " << error.message() << "\n";
    return 1;
  }
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto& name = inputs[i].className;
    // A header that cannot be written skips its source and the classes after it.
    if (!writeFile(outDir / (name + ".h"), bankgen::emitHeader(name, banks[i])) ||
        !writeFile(outDir / (name + ".cpp"), bankgen::emitSource(name, banks[i]))) {
      return 1;
    }
  }
  return 0;
}
