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
// A fact is read on a phone's result panel under the score: a sentence, not
// a paragraph. Counted in characters (code points), the same in every
// language.
inline constexpr std::size_t kFactLength = 110;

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
  std::string fact;  // shown on the result panel after the answer
  int factLine = 0;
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

// A fact may name another entry's correct option only where this list says
// why: a pair of entry ids and the reason, read from the allow-list file.
struct AllowedFact {
  std::string factId;    // the entry whose fact names it
  std::string answerId;  // the entry whose correct option it names
  std::string reason;
  int line = 0;
};
struct FactAllowList {
  std::string name;
  std::vector<AllowedFact> allowed;
};

// Lines "FACT_ID ANSWER_ID: reason"; # comments and blank lines are ignored.
FactAllowList readFactAllowList(std::string_view fileName, std::string_view text,
                                std::vector<Diagnostic>& diagnostics);

// Lists every fact that contains the correct option text of another entry of
// its file (as a whole word, ASCII letters in any case), since a player who
// reads it would know that answer when it comes. A pair on the allow-list
// passes; an allowed pair that no file has any more is listed too, so the
// list stays short and true.
void checkFacts(std::span<const BankFile> banks, const FactAllowList& allowList,
                std::vector<Diagnostic>& diagnostics);

// The correct option's text of an entry ("" when its answer is not A to D).
std::string answerText(const Entry& entry);

// The string the game splits into buttons: "A)text-B)text-C)text-D)text".
std::string joinOptions(const Entry& entry);

}  // namespace bankgen
