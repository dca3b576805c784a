// bankgen OUT_DIR CLASS=FILE...
//
// Reads every bank file, checks each one and then all of them against the
// first, and writes OUT_DIR/game/data/CLASS.h and CLASS.cpp. If anything is
// wrong nothing is written, every problem is listed on stderr and the exit
// code is 1, which stops the build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bankgen/Emit.h"
#include "tools/bankgen/Reader.h"

namespace {

struct Input {
  std::string className;
  std::string path;
};

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "bankgen: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: bankgen OUT_DIR CLASS=FILE...\n";
    return 2;
  }
  const std::filesystem::path outDir = std::filesystem::path(argv[1]) / "game" / "data";

  std::vector<Input> inputs;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto equals = arg.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == arg.size()) {
      std::cerr << "bankgen: expected CLASS=FILE, got '" << arg << "'\n";
      return 2;
    }
    inputs.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
  }

  std::vector<bankgen::Diagnostic> diagnostics;
  std::vector<bankgen::BankFile> banks;
  for (const auto& input : inputs) {
    std::ifstream in(input.path, std::ios::binary);
    if (!in) {
      std::cerr << input.path << ": error: cannot open the question bank\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    banks.push_back(bankgen::readBank(input.path, text.str(), diagnostics));
  }
  bankgen::crossCheck(banks, diagnostics);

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
    if (!writeFile(outDir / (name + ".h"), bankgen::emitHeader(name, banks[i])) ||
        !writeFile(outDir / (name + ".cpp"), bankgen::emitSource(name, banks[i]))) {
      return 1;
    }
  }
  return 0;
}
