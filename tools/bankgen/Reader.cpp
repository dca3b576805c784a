/*
 * Parses quiz bank text line by line into entries and gathers the problems it finds as
 * diagnostics, so one run can report many mistakes. readBank hands the text to a Reader, where
 * labelled lines fill one open entry until the next header or the end of the text closes, checks
 * and stores it. The parsed banks can then go through crossCheck, which compares them by entry
 * index with the first bank, and checkFacts, which looks for facts that name another entry's
 * answer and excuses the pairs loaded by readFactAllowList. answerText and joinOptions derive
 * strings from a parsed entry.
 */
#include "tools/bankgen/Reader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace bankgen {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlank = " \t";

// The result is a view into the caller's text, so it lives only as long as that text. A string
// that is empty or all blanks gives an empty view.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kBlank);
  return s.substr(first, last - first + 1);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// The generated C++ copies bytes through untouched, so a bad byte here would
// turn into mojibake on a button.
bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The first byte gives the length and the top bits, and each following byte adds six more. For
    // the bytes C4 B1, point starts as 4 and becomes (4 << 6) | 0x31 = 0x131, which is U+0131.
    std::size_t length = 0;
    char32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // The range starts at C2 because C0 and C1 could only begin overlong forms of ASCII. For the
      // same reason the last range ends at F4, as a higher first byte would go past U+10FFFF.
      length = 2;
      point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      point = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the line is refused here, before the loop below would read
    // past the view.
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // The first byte alone doesn't rule out overlong three- and four-byte forms. E0 80 80, for
    // example, decodes to 0, which is below 0x800 and so is refused.
    if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) || point > 0x10FFFF ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

bool isIdentifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(),
                                   [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// -1 when `s` is not a plain non-negative decimal number.
int parseIndex(std::string_view s) {
  // Six characters hold at most 999999, which fits an int. The check on `end` below refuses
  // trailing characters, so "12x" gives -1 and not 12.
  if (s.empty() || s.size() > 6) return -1;
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc{} || end != s.data() + s.size() || value < 0) return -1;
  return value;
}

// Splits on spaces and tabs, dropping empty pieces.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (true) {
    const auto start = s.find_first_not_of(kBlank);
    if (start == std::string_view::npos) break;
    s.remove_prefix(start);
    const auto end = s.find_first_of(kBlank);
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    s.remove_prefix(end);
  }
  return out;
}

std::string entryName(int index) { return index >= 0 ? "entry " + std::to_string(index) : std::string("this entry"); }

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Characters as a reader counts them: code points of valid UTF-8.
std::size_t codePoints(std::string_view s) {
  // Each code point has exactly one byte that is not a 10xxxxxx continuation byte, so counting
  // those bytes counts the characters. A two-byte letter such as "ö" counts once.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Calls `visit(number, line)` for every line, numbered from 1, with a UTF-8
// byte order mark and Windows line ends taken off; gives back the count.
template <class Visit>
int forEachLine(std::string_view text, Visit visit) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  int number = 0;
  while (!text.empty()) {
    // A line break ends a line and does not start a new one, so "a\nb\n" and "a\nb" both give two
    // lines, and empty text gives a count of 0.
    const auto newline = text.find('\n');
    auto line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    visit(++number, line);
  }
  return number;
}

// Holds the state of one pass over one file. At most one entry is open at a time, with current_,
// seen_, previousLabel_, factMisplaced_ and answerText_ describing it. An object serves for a
// single read, since read moves the finished bank out. The diagnostics and options are held by
// reference and must outlive it.
class Reader {
 public:
  Reader(std::string_view fileName, std::vector<Diagnostic>& diagnostics, const ReadOptions& options)
      : diagnostics_(diagnostics), options_(options) {
    bank_.name = std::string(fileName);
  }

  BankFile read(std::string_view text) {
    const int lineNumber = forEachLine(text, [this](int number, std::string_view line) { readLine(number, line); });
    bank_.lastLine = lineNumber;
    // The last entry has no header after it to close it. It has to be stored before the count
    // below, or the file would seem to be one entry short.
    closeEntry();
    if (bank_.entries.size() != options_.entryCount) {
      // An empty text has a line count of 0, while diagnostics number lines from 1, hence the max.
      report(std::max(lineNumber, 1), "entry-count",
             "file has " + std::to_string(bank_.entries.size()) + " entries, " + std::to_string(options_.entryCount) +
                 " expected (entry 0 to entry " + std::to_string(options_.entryCount - 1) + ")");
    }
    // bank_ is a member, so without the explicit move the return would copy it.
    return std::move(bank_);
  }

 private:
  // Where each labelled line of the open entry was seen; 0 means not yet.
  struct Seen {
    int question = 0;
    std::array<int, kOptionCount> options{};
    int answer = 0;
    int fact = 0;
  };

  void report(int line, std::string rule, std::string detail) {
    diagnostics_.push_back({bank_.name, line, std::move(rule), std::move(detail)});
  }

  void readLine(int number, std::string_view line) {
    // The line is dropped whole. If it held a label of the open entry, closeEntry will report that
    // label as missing too.
    if (!isValidUtf8(line)) {
      report(number, "utf8", "line is not valid UTF-8; save the file as UTF-8");
      return;
    }
    const auto content = trim(line);
    if (content.empty() || content.starts_with('#')) return;

    const auto parts = words(content);
    // Content is not empty here, so there is at least one word. The whole first word must match:
    // "entry: x" gives the word "entry:" and falls through to the label check, which refuses it.
    if (parts.front() == "entry") {
      openEntry(number, parts);
      return;
    }

    // Only the first colon splits the line, so a question or fact may contain further colons.
    // Blanks before the colon are trimmed as well, so "answer : B" is read like "answer: B".
    const auto colon = content.find(':');
    const auto label = colon == std::string_view::npos ? content : trim(content.substr(0, colon));
    const auto value = colon == std::string_view::npos ? std::string_view{} : trim(content.substr(colon + 1));
    const bool isOption = label.size() == 1 && label[0] >= 'A' && label[0] <= 'D';
    if (colon == std::string_view::npos ||
        (!isOption && label != "question" && label != "answer" && label != "fact")) {
      report(number, "syntax",
             "unknown line; expected 'entry INDEX ID', 'question:', 'A:' to 'D:', 'answer:', 'fact:' or a # comment");
      return;
    }
    // Without this check, labelled lines above the first header would be written into an entry
    // that the next openEntry throws away.
    if (!open_) {
      report(number, "syntax", "line before the first 'entry INDEX ID' header");
      return;
    }
    // The fact closes its entry, right after the answer, so that a reader
    // finds the answer and what it teaches together.
    const std::string previous = previousLabel_;
    // Updated before the fact branch, which returns early. The old value is kept in `previous`
    // because the fact's place is judged by the line before it.
    previousLabel_ = std::string(label);
    if (label == "fact") {
      if (once(number, seen_.fact, "a fact line")) {
        current_.fact = std::string(value);
        current_.factLine = number;
        if (previous != "answer") {
          report(number, "fact-place", entryName(current_.index) + " fact: line must come right after its answer: line");
          factMisplaced_ = true;
        }
      }
      return;
    }
    // One misplaced fact is one problem, however many lines follow it.
    if (seen_.fact != 0 && !factMisplaced_) {
      // Set before the report so that later lines of this entry stay quiet. With answer, fact, C,
      // D, only the C line is reported.
      factMisplaced_ = true;
      report(number, "fact-place",
             entryName(current_.index) + " has a line after its fact: line (line " + std::to_string(seen_.fact) +
                 "); the fact is the entry's last line");
    }
    if (isOption) {
      readOption(number, static_cast<std::size_t>(label[0] - 'A'), value);
    } else if (label == "question") {
      if (once(number, seen_.question, "a question line")) current_.question = std::string(value);
      // Taken from seen_ and not from `number`, so a repeated question still points at the first
      // line, the one whose text was kept.
      current_.questionLine = seen_.question;
    } else {
      if (once(number, seen_.answer, "an answer line")) readAnswer(value);
      current_.answerLine = seen_.answer;
    }
  }

  // Keeps the first of a repeated line so that the rest of the entry still
  // lines up with the other languages.
  bool once(int number, int& seenAt, std::string_view what) {
    // Lines are numbered from 1, which leaves 0 free to mean "not seen". The caller may store the
    // value only when this returns true.
    if (seenAt != 0) {
      report(
          number, "duplicate-line",
          entryName(current_.index) + " already has " + std::string(what) + " (line " + std::to_string(seenAt) + ")");
      return false;
    }
    seenAt = number;
    return true;
  }

  void openEntry(int number, const std::vector<std::string_view>& parts) {
    // The previous entry is checked and stored first, because the resets below wipe the state its
    // checks read.
    closeEntry();
    const int expected = previousIndex_ + 1;
    current_ = Entry{};
    current_.line = number;
    seen_ = Seen{};
    previousLabel_.clear();
    factMisplaced_ = false;
    open_ = true;

    const int index = parts.size() > 1 ? parseIndex(parts[1]) : -1;
    const bool idOk = parts.size() > 2 && isIdentifier(parts[2]);
    if (index < 0 || !idOk || parts.size() != 3) {
      report(number, "syntax", "entry header must read 'entry INDEX ID' with ID made of a to z, 0 to 9 and _");
    }
    // A header with an unreadable index still opens an entry, under the index that was due. Its
    // lines are then checked as usual and the next header is not reported as out of order.
    current_.index = index >= 0 ? index : expected;
    if (idOk) current_.id = std::string(parts[2]);

    // Order is judged only when an index could be read; otherwise the syntax report above already
    // covers the header. An index that is in order can still lie past the end: with entryCount 5,
    // entry 5 after entry 4 gets the second message.
    if (index >= 0) {
      if (index != expected) {
        report(number, "entry-order",
               "entry " + std::to_string(index) + " found where entry " + std::to_string(expected) +
                   " was expected; entries run 0, 1, 2 … in order");
      } else if (static_cast<std::size_t>(index) >= options_.entryCount) {
        report(number, "entry-order",
               "entry " + std::to_string(index) + " is past the last entry " + std::to_string(options_.entryCount - 1));
      }
    }
    // Counting goes on from the index found, not the one expected, so a gap is reported once. With
    // headers 0, 2, 3, entry 2 is reported and entry 3 is then the expected one.
    previousIndex_ = current_.index;
  }

  void readOption(int number, std::size_t slot, std::string_view value) {
    const char letter = kLetters[slot];
    if (!once(number, seen_.options[slot], std::string("an option ") + letter + " line")) return;
    auto& option = current_.options[slot];
    option.line = number;

    // For "[connery] Sean Connery" the bracket closes at 8, so the tag is the 7 characters from 1
    // and the text is what follows position 8, trimmed. An empty tag "[]" fails isIdentifier.
    const auto close = value.find(']');
    if (!value.starts_with('[') || close == std::string_view::npos || !isIdentifier(value.substr(1, close - 1))) {
      report(number, "syntax",
             std::string("option ") + letter +
                 " must start with a language-neutral tag, e.g. 'A: [connery] Sean Connery'");
      // The whole value is kept as the text so that checkEntry can still check it. The tag stays
      // empty, which keeps this option out of the tag comparisons.
      option.text = std::string(value);
      return;
    }
    option.tag = std::string(value.substr(1, close - 1));
    option.text = std::string(trim(value.substr(close + 1)));
  }

  void readAnswer(std::string_view value) {
    // current_.answer holds a single character, so a longer value leaves it alone. The full text
    // goes to answerText_, from which checkEntry reports what was written.
    if (value.size() == 1) current_.answer = value[0];
    if (value.empty()) current_.answer = '\0';
    answerText_ = std::string(value);
  }

  void closeEntry() {
    // Does nothing when no entry is open, as at the first header or in a file without entries.
    if (!open_) return;
    open_ = false;
    // The checks read current_, so they must run before it is moved into the bank. An entry with
    // problems is stored all the same, which keeps the entry count and the later comparisons in
    // step.
    checkEntry();
    bank_.entries.push_back(std::move(current_));
  }

  void checkEntry() {
    const auto name = entryName(current_.index);
    // A missing line has no line number of its own, so the report points at the entry's header.
    const auto missing = [&](std::string_view what) {
      report(current_.line, "missing-line", name + " has no " + std::string(what) + " line");
    };

    if (seen_.question == 0) {
      missing("question:");
    } else if (current_.question.empty()) {
      report(seen_.question, "empty", name + " question is empty");
    }

    for (std::size_t slot = 0; slot < kOptionCount; ++slot) {
      const char letter = kLetters[slot];
      const auto& option = current_.options[slot];
      if (seen_.options[slot] == 0) {
        missing(std::string(1, letter) + ":");
        continue;
      }
      // The chain stops at the first match, so an option gets at most one of these three reports.
      // The tag check below runs either way.
      if (option.text.empty()) {
        report(option.line, "empty", name + " option " + letter + " is empty");
      } else if (option.text.size() >= 2 && option.text[1] == ')' && option.text[0] == letter) {
        report(option.line, "prefix",
               name + " option " + letter + " starts with '" + letter + ")'; the generator adds it");
      } else if (option.text.find('-') != std::string::npos) {
        // The game splits the option string at every '-'.
        report(option.line, "hyphen",
               name + " option " + letter + " contains '-': " + quoted(option.text) + "; rephrase it without a hyphen");
      }
      // Looking only at earlier slots reports each equal pair once, at the later option. Empty
      // tags are skipped, as they come from lines that were missing or already reported.
      for (std::size_t other = 0; other < slot; ++other) {
        if (!option.tag.empty() && option.tag == current_.options[other].tag) {
          report(option.line, "duplicate-tag",
                 name + " options " + kLetters[other] + " and " + letter + " share the tag " + quoted(option.tag));
        }
      }
    }

    if (seen_.answer == 0) {
      missing("answer:");
    } else if (answerText_.empty()) {
      report(seen_.answer, "empty", name + " answer is empty");
    } else if (current_.index >= 0) {
      // The index picks the letter by remainder: entry 6 gives 6 % 4 = 2, which is C.
      const char expected = kLetters[static_cast<std::size_t>(current_.index) % kOptionCount];
      if (answerText_.size() != 1 || current_.answer != expected) {
        report(seen_.answer, "answer-cycle",
               name + " answer is " + quoted(answerText_) + " but must be " + expected +
                   " (answers run A, B, C, D by entry index)");
      }
    }
    // openEntry does not reset this field, so it is cleared here. Otherwise an answer could carry
    // over into the next entry.
    answerText_.clear();

    if (seen_.fact == 0) {
      missing("fact:");
    } else if (current_.fact.empty()) {
      report(seen_.fact, "empty", name + " fact is empty");
    } else if (const auto length = codePoints(current_.fact); length > kFactLength) {
      report(seen_.fact, "fact-length",
             name + " fact is " + std::to_string(length) + " characters long, " + std::to_string(kFactLength) +
                 " at most; shorten it");
    }
  }

  std::vector<Diagnostic>& diagnostics_;
  const ReadOptions& options_;
  BankFile bank_;
  Entry current_;
  Seen seen_;
  // The answer value as written, which may be longer than the one character current_.answer can
  // hold.
  std::string answerText_;
  std::string previousLabel_;  // of the open entry's last labelled line
  bool factMisplaced_ = false;  // the open entry's fact was reported out of place
  bool open_ = false;
  // Starts at -1 so that the first header is expected to have index 0.
  int previousIndex_ = -1;
};

std::string tagList(const Entry& entry) {
  std::string out = "[";
  for (std::size_t slot = 0; slot < kOptionCount; ++slot) {
    if (slot > 0) out += ' ';
    out += entry.options[slot].tag;
  }
  return out + "]";
}

// emplace keeps the first entry when an index occurs twice. The pointers refer into bank.entries,
// so the bank must stay alive and unchanged while the map is used.
std::map<int, const Entry*> byIndex(const BankFile& bank) {
  std::map<int, const Entry*> out;
  for (const auto& entry : bank.entries) out.emplace(entry.index, &entry);
  return out;
}

std::string at(const BankFile& bank, int line) { return bank.name + ":" + std::to_string(line); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The code point that ends at `end` (going back) or starts at `start`;
// U+0020 past either end of the text.
char32_t pointBefore(std::string_view s, std::size_t end) {
  // Treating the ends of the text as spaces lets a word at the very start or end count as standing
  // alone.
  if (end == 0) return U' ';
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  char32_t point = static_cast<unsigned char>(s[start]);
  if (point >= 0x80) {
    const std::size_t length = end - start;
    // Strips the length marker from the first byte. For "ö" (C3 B6), 0xC3 & 0x1F is 3, and the
    // loop makes it (3 << 6) | 0x36 = 0xF6.
    point &= length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
    for (std::size_t k = start + 1; k < end; ++k) point = (point << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
  }
  return point;
}
char32_t pointAfter(std::string_view s, std::size_t start) {
  if (start >= s.size()) return U' ';
  // Finds where this code point ends by skipping its continuation bytes, then lets pointBefore
  // walk back and decode it.
  std::size_t end = start + 1;
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return pointBefore(s, end);
}

// Letters and digits of the four languages go on a word; spaces,
// punctuation, quotes and apostrophes end it (so "Goldfinger'ın" names
// Goldfinger, and "2006" does not name "006").
bool inWord(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  // Above ASCII, word characters start at U+00C0, leaving out the signs × and ÷ and the
  // punctuation block U+2000 to U+206F, which holds the curly quotes and dashes. Marks below
  // U+00C0, such as « and the no-break space, end a word too.
  return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F);
}

bool namesWord(std::string_view text, std::string_view word) {
  // An entry without a usable answer letter has an empty answerText; refusing it here keeps such
  // an entry from matching facts.
  if (word.empty() || word.size() > text.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    bool same = true;
    // Case is ignored for ASCII letters only; the bytes of other letters must be equal.
    for (std::size_t k = 0; same && k < word.size(); ++k) same = lower(text[i + k]) == lower(word[k]);
    // A match inside a longer word does not end the search, so in "2006 and 006" the word "006" is
    // still found at its second place.
    if (same && !inWord(pointBefore(text, i)) && !inWord(pointAfter(text, i + word.size()))) return true;
  }
  return false;
}

}  // namespace

std::string formatDiagnostic(const Diagnostic& d) {
  // For example "bank.txt:12: error: [empty] entry 3 fact is empty", the file:line: error: shape
  // that compilers use.
  return d.file + ":" + std::to_string(d.line) + ": error: [" + d.rule + "] " + d.detail;
}

BankFile readBank(std::string_view fileName, std::string_view text, std::vector<Diagnostic>& diagnostics,
                  const ReadOptions& options) {
  return Reader(fileName, diagnostics, options).read(text);
}

void crossCheck(std::span<const BankFile> banks, std::vector<Diagnostic>& diagnostics) {
  // The first bank is the reference and is not checked itself, so a mistake in it shows up as a
  // difference in the other banks. With fewer than two banks there is nothing to compare.
  if (banks.size() < 2) return;
  const auto& reference = banks.front();
  const auto referenceEntries = byIndex(reference);

  for (const auto& bank : banks.subspan(1)) {
    const auto entries = byIndex(bank);
    const auto report = [&](int line, std::string rule, std::string detail) {
      diagnostics.push_back({bank.name, line, std::move(rule), std::move(detail)});
    };

    for (const auto& [index, theirs] : referenceEntries) {
      if (!entries.contains(index)) {
        report(std::max(bank.lastLine, 1), "cross-missing",
               "entry " + std::to_string(index) + " is missing here but " + at(reference, theirs->line) + " has it");
      }
    }
    for (const auto& [index, ours] : entries) {
      const auto found = referenceEntries.find(index);
      if (found == referenceEntries.end()) {
        report(ours->line, "cross-missing", "entry " + std::to_string(index) + " is not in " + reference.name);
        continue;
      }
      const Entry& theirs = *found->second;
      const auto name = "entry " + std::to_string(index);
      if (ours->id != theirs.id) {
        report(
            ours->line, "cross-id",
            name + " has id " + quoted(ours->id) + " but " + at(reference, theirs.line) + " has " + quoted(theirs.id));
      }
      const auto hasAllTags = [](const Entry& e) {
        return std::none_of(e.options.begin(), e.options.end(), [](const Option& o) { return o.tag.empty(); });
      };
      // Tags are compared only when both entries have all of them, because a missing tag has
      // already been reported when its bank was read.
      if (hasAllTags(*ours) && hasAllTags(theirs)) {
        for (std::size_t slot = 0; slot < kOptionCount; ++slot) {
          if (ours->options[slot].tag != theirs.options[slot].tag) {
            report(ours->options[slot].line, "cross-options",
                   name + " options are " + tagList(*ours) + " but " + at(reference, theirs.line) + " has " +
                       tagList(theirs) + "; keep the options in the same order everywhere");
            // One swap makes two slots differ, and the message already lists all tags of both
            // entries, so the first difference is enough.
            break;
          }
        }
      }
      // Both entries must have an answer line; a missing one is reported by checkEntry. An empty
      // answer is held as '\0' and shown as "none".
      if (ours->answerLine != 0 && theirs.answerLine != 0 && ours->answer != theirs.answer) {
        const auto letter = [](char c) { return c == '\0' ? std::string("none") : std::string(1, c); };
        report(ours->answerLine, "cross-answer",
               name + " answer is " + letter(ours->answer) + " but " + at(reference, theirs.answerLine) + " has " +
                   letter(theirs.answer));
      }
    }
  }
}

// Turns the answer letter into the text of the option in that slot, so with answer 'C' it is the
// third option's text. A letter outside kLetters gives an empty string.
std::string answerText(const Entry& entry) {
  const auto letter = std::find(kLetters.begin(), kLetters.end(), entry.answer);
  return letter == kLetters.end() ? std::string() : entry.options[static_cast<std::size_t>(letter - kLetters.begin())].text;
}

FactAllowList readFactAllowList(std::string_view fileName, std::string_view text,
                                std::vector<Diagnostic>& diagnostics) {
  FactAllowList list{std::string(fileName), {}};
  forEachLine(text, [&](int number, std::string_view line) {
    const auto content = trim(line);
    if (content.empty() || content.starts_with('#')) return;
    const auto colon = content.find(':');
    // Without a colon, substr takes the whole line, and the line is then refused for its empty
    // reason. Later colons belong to the reason.
    const auto ids = words(content.substr(0, colon));
    const auto reason = colon == std::string_view::npos ? std::string_view{} : trim(content.substr(colon + 1));
    if (ids.size() != 2 || !isIdentifier(ids[0]) || !isIdentifier(ids[1]) || reason.empty()) {
      diagnostics.push_back({list.name, number, "syntax",
                             "an allowed fact reads 'FACT_ID ANSWER_ID: reason', e.g. "
                             "'goldfinger_song db5_first: the film's title is that answer'"});
      return;
    }
    list.allowed.push_back({std::string(ids[0]), std::string(ids[1]), std::string(reason), number});
  });
  return list;
}

void checkFacts(std::span<const BankFile> banks, const FactAllowList& allowList,
                std::vector<Diagnostic>& diagnostics) {
  // One flag for each allow-list line, shared by all banks. A line counts as used if it excuses a
  // fact in at least one of them, since an answer may be named in one language and not in another.
  std::vector<bool> used(allowList.allowed.size(), false);
  for (const auto& bank : banks) {
    for (const auto& entry : bank.entries) {
      if (entry.fact.empty()) continue;
      for (const auto& other : bank.entries) {
        const auto answer = answerText(other);
        // A fact may name its own entry's answer; only the answers of other entries count as given
        // away. Entries are compared by address, so two with the same id still count as different
        // ones.
        if (&other == &entry || !namesWord(entry.fact, answer)) continue;
        const auto allowed = std::find_if(allowList.allowed.begin(), allowList.allowed.end(), [&](const AllowedFact& a) {
          return a.factId == entry.id && a.answerId == other.id;
        });
        // The search stops at the first matching line, so a repeated pair in the allow-list leaves
        // its second line unused, and that line is reported below.
        if (allowed != allowList.allowed.end()) {
          used[static_cast<std::size_t>(allowed - allowList.allowed.begin())] = true;
          continue;
        }
        diagnostics.push_back(
            {bank.name, entry.factLine, "fact-gives-away",
             entryName(entry.index) + " fact names " + quoted(answer) + ", the answer of " + entryName(other.index) +
                 " (" + other.id + "); reword it, or allow '" + entry.id + " " + other.id + ": <reason>' in " +
                 (allowList.name.empty() ? std::string("the allow-list") : allowList.name)});
      }
    }
  }
  // This has to wait until all banks are through, because until then a later bank might still use
  // the line.
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (used[i]) continue;
    const auto& a = allowList.allowed[i];
    diagnostics.push_back({allowList.name, a.line, "fact-allow-unused",
                           "no fact of " + a.factId + " names the answer of " + a.answerId +
                               " in any file; remove the line"});
  }
}

// Builds a string such as "A)x-B)y-C)z-D)w". The hyphen is the separator and the letter is added
// here, which is why checkEntry reports option texts that contain '-' or already start with their
// own letter and bracket.
std::string joinOptions(const Entry& entry) {
  std::string out;
  for (std::size_t slot = 0; slot < kOptionCount; ++slot) {
    if (slot > 0) out += '-';
    out += kLetters[slot];
    out += ')';
    out += entry.options[slot].text;
  }
  return out;
}

}  // namespace bankgen
