// Reader and validator for the question bank files in content/questions.
//
// The reader never stops at the first problem: a translator fixing a file
// wants every broken entry listed in one build, so everything found goes
// into the diagnostics list and the caller decides what to do with it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bankgen {

// Every bank has this many entries; the game's level and survival pools
// index into all of them.
inline constexpr std::size_t kEntryCount = 48;
inline constexpr std::size_t kOptionCount = 4;
inline constexpr std::array<char, kOptionCount> kLetters = {'A', 'B', 'C', 'D'};

struct Diagnostic {
  std::string file;
  int line = 0;
  std::string rule;
  std::string detail;

  bool operator==(const Diagnostic&) const = default;
};

// "FILE:LINE: error: [RULE] DETAIL", the shape compilers use, so IDEs jump
// straight to the broken line.
std::string formatDiagnostic(const Diagnostic& diagnostic);

struct Option {
  std::string tag;   // language-neutral, identical in every translation
  std::string text;  // shown on the button after "A)"
  int line = 0;
};

struct Entry {
  int index = -1;
  std::string id;
  int line = 0;  // of the "entry" header
  std::string question;
  int questionLine = 0;
  std::array<Option, kOptionCount> options{};
  char answer = '\0';
  int answerLine = 0;
};

struct BankFile {
  std::string name;
  std::vector<Entry> entries;
  int lastLine = 0;
};

struct ReadOptions {
  std::size_t entryCount = kEntryCount;
};

// Parses one bank file and checks the rules that need no other language.
// Entries are kept even when broken so that the cross-check can still match
// them up; the result is only fit for emitting when no diagnostic was added.
BankFile readBank(std::string_view fileName, std::string_view text, std::vector<Diagnostic>& diagnostics,
                  const ReadOptions& options = {});

// Compares every file against the first one: same entries, same ids, same
// option tags in the same order and the same answer letters. Problems are
// reported at the line of the file that differs from the first.
void crossCheck(std::span<const BankFile> banks, std::vector<Diagnostic>& diagnostics);

// The string the game splits into buttons: "A)text-B)text-C)text-D)text".
std::string joinOptions(const Entry& entry);

}  // namespace bankgen
