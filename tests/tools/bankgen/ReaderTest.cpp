// The question bank generator: what it rejects in a translator's file, how
// it writes strings into C++, and that the shipped banks compile to exactly
// what the data files say.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/ScEN.h"
#include "game/data/ScES.h"
#include "game/data/ScFR.h"
#include "game/data/ScTR.h"
#include "tools/bankgen/Emit.h"
#include "tools/bankgen/Reader.h"

namespace {

// Two entries keep the snippets short; the entry count is a read option.
constexpr bankgen::ReadOptions kTwoEntries{2};

// Line numbers used below: entry 0 is lines 2 to 9, entry 1 lines 11 to 18.
const std::string kGood = R"(# two entry bank
entry 0 first
question: First?
A: [a] Alpha
B: [b] Beta
C: [c] Gamma
D: [d] Delta
answer: A
fact: The first fact.

entry 1 second
question: Second - with a dash?
A: [e] Echo
B: [f] Foxtrot
C: [g] Golf
D: [h] Hotel
answer: B
fact: The second fact.
)";

// kGood with the first `from` replaced by `to`.
std::string edit(std::string_view from, std::string_view to, std::string text = kGood) {
  const auto at = text.find(from);
  if (at == std::string::npos) {
    // A snippet that no longer matches fails the test here. Otherwise the case would run on
    // unedited text, and a case that expects no findings would pass without testing its change.
    ADD_FAILURE() << "snippet has no '" << from << "'";
    return text;
  }
  return text.replace(at, from.size(), to);
}

// Gives the text Windows line ends. The number of lines stays the same, so the line numbers noted
// for kGood hold for the result too.
std::string crlf(std::string_view text) {
  std::string out;
  // Both arms must be std::string for the conditional to have one type. Bytes other than '\n' are
  // copied one at a time, which leaves multi-byte letters whole.
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

using Found = std::tuple<std::string, int, std::string>;  // file, line, rule

// 55 letters of two bytes each: a fact's length is counted in letters.
const std::string kTwoByteLetters55 = [] {
  std::string s;
  // "ğ" takes two bytes in UTF-8, so the result is 110 bytes long. With 55 plain 'a' before it a
  // fact has 110 letters in 165 bytes and must pass; one more 'b' makes 111 letters and must be
  // reported. A count of bytes would reject both.
  for (int i = 0; i < 55; ++i) s += "ğ";
  return s;
}();

// A bank file held in memory: `name` is the label its diagnostics carry, and `text` is what gets
// parsed.
struct File {
  std::string name;
  std::string text;
};

// Every check the build runs; `allowed` is the text of the allow-list.
std::vector<Found> check(const std::vector<File>& files, const bankgen::ReadOptions& options,
                         const std::string& allowed = "") {
  // One list collects the findings of every step in the order the steps run, and the expected
  // lists are compared in that same order. A cross-check finding therefore follows those of
  // reading: a changed answer gives "answer-cycle" first, then "cross-answer".
  std::vector<bankgen::Diagnostic> diagnostics;
  std::vector<bankgen::BankFile> banks;
  // A bank is kept even when reading it found errors, so the later checks still see it. That is
  // how a translation with one entry yields both "entry-count" and "cross-missing". The
  // translation cases put tr.txt first, and the differences are reported in the other file.
  for (const auto& file : files) banks.push_back(bankgen::readBank(file.name, file.text, diagnostics, options));
  bankgen::crossCheck(banks, diagnostics);
  // The allow-list is read while the arguments are evaluated, before checkFacts starts, so its
  // syntax errors come ahead of the findings about facts.
  bankgen::checkFacts(banks, bankgen::readFactAllowList("allowed.txt", allowed, diagnostics), diagnostics);
  std::vector<Found> found;
  for (const auto& d : diagnostics) {
    // The detail is dropped from the tuple below, so this is where each finding is held to having
    // an explanation. Its exact wording is tested once, in DiagnosticReadsLikeACompilerError.
    EXPECT_FALSE(d.detail.empty()) << d.rule;
    found.emplace_back(d.file, d.line, d.rule);
  }
  return found;
}

// Each case breaks the good bank in one or two places and lists everything that must be reported.
// The comparison is exact, so an extra finding fails a case just as a lost one does.
TEST(Bankgen, ReportsEveryBrokenEntryWithFileLineAndRule) {
  const struct {
    const char* name;
    std::vector<File> files;
    std::vector<Found> expected;
    // A case that leaves this out expects two entries. Writing {} instead takes the reader's own
    // defaults, which is how the 48-entry case makes the good bank too short.
    bankgen::ReadOptions options = kTwoEntries;
  } kCases[] = {
      {"good", {{"en.txt", kGood}}, {}},
      {"good with BOM and CRLF", {{"en.txt", "\xEF\xBB\xBF" + crlf(kGood)}}, {}},
      {"48 entries by default", {{"en.txt", kGood}}, {{"en.txt", 18, "entry-count"}}, {}},
      {"too few entries", {{"en.txt", kGood.substr(0, kGood.find("\nentry 1"))}}, {{"en.txt", 9, "entry-count"}}},
      {"index out of order",
       {{"en.txt", edit("entry 1 second", "entry 2 second")}},
       {{"en.txt", 11, "entry-order"}, {"en.txt", 17, "answer-cycle"}}},
      {"index past the end",
       {{"en.txt", kGood + "entry 2 third\nquestion: Q\nA: [a] a\nB: [b] b\nC: [c] c\nD: [d] d\nanswer: C\nfact: F\n"}},
       {{"en.txt", 19, "entry-order"}, {"en.txt", 26, "entry-count"}}},
      {"bad header", {{"en.txt", edit("entry 1 second", "entry one Second")}}, {{"en.txt", 11, "syntax"}}},
      {"empty question", {{"en.txt", edit("question: First?", "question:")}}, {{"en.txt", 3, "empty"}}},
      {"empty option", {{"en.txt", edit("C: [c] Gamma", "C: [c]  ")}}, {{"en.txt", 6, "empty"}}},
      {"empty answer", {{"en.txt", edit("answer: B", "answer:")}}, {{"en.txt", 17, "empty"}}},
      {"hyphen in option", {{"en.txt", edit("Beta", "Beta-Max")}}, {{"en.txt", 5, "hyphen"}}},
      {"option with its own prefix", {{"en.txt", edit("[a] Alpha", "[a] A)Alpha")}}, {{"en.txt", 4, "prefix"}}},
      {"answer off the cycle", {{"en.txt", edit("answer: B", "answer: C")}}, {{"en.txt", 17, "answer-cycle"}}},
      {"answer not a letter", {{"en.txt", edit("answer: A", "answer: AB")}}, {{"en.txt", 8, "answer-cycle"}}},
      {"missing option line", {{"en.txt", edit("D: [d] Delta\n", "")}}, {{"en.txt", 2, "missing-line"}}},
      {"repeated line",
       {{"en.txt", edit("A: [a] Alpha", "A: [a] Alpha\nA: [z] Again")}},
       {{"en.txt", 5, "duplicate-line"}}},
      {"option without tag", {{"en.txt", edit("[a] Alpha", "Alpha")}}, {{"en.txt", 4, "syntax"}}},
      {"tag used twice", {{"en.txt", edit("[b] Beta", "[a] Beta")}}, {{"en.txt", 5, "duplicate-tag"}}},
      {"misspelt label",
       {{"en.txt", edit("answer: A", "answr: A")}},
       {{"en.txt", 8, "syntax"}, {"en.txt", 9, "fact-place"}, {"en.txt", 2, "missing-line"}}},
      {"line before the first entry", {{"en.txt", "question: stray\n" + kGood}}, {{"en.txt", 1, "syntax"}}},
      {"invalid UTF-8",
       {{"en.txt", edit("Gamma", "Gam\xFFma")}},
       {{"en.txt", 6, "utf8"}, {"en.txt", 2, "missing-line"}}},
      {"two broken entries",
       {{"en.txt", edit("Hotel", "", edit("Alpha", "Al-pha"))}},
       {{"en.txt", 4, "hyphen"}, {"en.txt", 16, "empty"}}},
      {"translation matches", {{"tr.txt", kGood}, {"fr.txt", edit("Alpha", "Alfa")}}, {}},
      {"translation reorders options",
       {{"tr.txt", kGood}, {"fr.txt", edit("A: [a] Alpha\nB: [b]", "A: [b] Alpha\nB: [a]")}},
       {{"fr.txt", 4, "cross-options"}}},
      {"translation changes the answer",
       {{"tr.txt", kGood}, {"fr.txt", edit("answer: B", "answer: D")}},
       {{"fr.txt", 17, "answer-cycle"}, {"fr.txt", 17, "cross-answer"}}},
      {"translation changes the id",
       {{"tr.txt", kGood}, {"fr.txt", edit("entry 1 second", "entry 1 deux")}},
       {{"fr.txt", 11, "cross-id"}}},
      {"translation lacks an entry",
       {{"tr.txt", kGood}, {"es.txt", kGood.substr(0, kGood.find("\nentry 1") + 1)}, {"fr.txt", kGood}},
       {{"es.txt", 10, "entry-count"}, {"es.txt", 10, "cross-missing"}}},
      // The fact: present, short enough, and the entry's last line.
      {"no fact", {{"en.txt", edit("fact: The first fact.\n", "")}}, {{"en.txt", 2, "missing-line"}}},
      {"empty fact", {{"en.txt", edit("fact: The first fact.", "fact:")}}, {{"en.txt", 9, "empty"}}},
      {"fact of 110 letters", {{"en.txt", edit("The first fact.", std::string(55, 'a') + kTwoByteLetters55)}}, {}},
      {"fact of 111 letters",
       {{"en.txt", edit("The first fact.", "b" + std::string(55, 'a') + kTwoByteLetters55)}},
       {{"en.txt", 9, "fact-length"}}},
      {"fact before the answer",
       {{"en.txt", edit("answer: B\nfact: The second fact.", "fact: The second fact.\nanswer: B")}},
       {{"en.txt", 17, "fact-place"}}},
      {"fact before the options",
       {{"en.txt", edit("question: First?\n", "question: First?\nfact: The first fact.\n",
                        edit("fact: The first fact.\n", ""))}},
       {{"en.txt", 4, "fact-place"}}},
      {"a line after the fact",
       {{"en.txt", edit("D: [d] Delta\nanswer: A\nfact: The first fact.", "answer: A\nfact: The first fact.\nD: [d] Delta")}},
       {{"en.txt", 9, "fact-place"}}},
      {"fact twice",
       {{"en.txt", edit("fact: The first fact.", "fact: The first fact.\nfact: Again.")}},
       {{"en.txt", 10, "duplicate-line"}}},
      {"translation lacks a fact",
       {{"tr.txt", kGood}, {"fr.txt", edit("fact: The second fact.\n", "")}},
       {{"fr.txt", 11, "missing-line"}}},
  };
  // EXPECT rather than ASSERT, so one run shows every case that differs, each by its name.
  for (const auto& c : kCases) EXPECT_EQ(check(c.files, c.options), c.expected) << c.name;
}

// A fact is read before the questions still to come: it may not name another
// entry's correct option (entry 1's is "Foxtrot"), unless the allow-list says why.
TEST(Bankgen, ListsEveryFactThatNamesAnotherEntrysAnswer) {
  const auto withFact = [](std::string_view fact, std::string text = kGood) {
    return edit("fact: The first fact.", "fact: " + std::string(fact), std::move(text));
  };
  const struct {
    const char* name;
    std::string bank;
    std::string allowed;
    std::vector<Found> expected;
  } kCases[] = {
      {"names it", withFact("Think of Foxtrot."), "", {{"en.txt", 9, "fact-gives-away"}}},
      {"in another case", withFact("Think of FOXTROT."), "", {{"en.txt", 9, "fact-gives-away"}}},
      {"in French quotes", withFact("Le film «\u00A0Foxtrot\u00A0»."), "", {{"en.txt", 9, "fact-gives-away"}}},
      {"with a Turkish suffix", withFact("Foxtrot'nın filmi."), "", {{"en.txt", 9, "fact-gives-away"}}},
      {"inside a longer word", withFact("Not Foxtrots, not Alphabet."), "", {}},
      {"before a letter of another alphabet", withFact("Foxtrotç."), "", {}},
      {"its own answer", withFact("Alpha is right."), "", {}},
      {"a number inside a year", withFact("In 2006.", edit("[f] Foxtrot", "[f] 006")), "", {}},
      {"allowed with its reason", withFact("Think of Foxtrot."), "first second: the title is that answer\n", {}},
      {"allowed the other way round",
       withFact("Think of Foxtrot."),
       "second first: the wrong pair\n",
       {{"en.txt", 9, "fact-gives-away"}, {"allowed.txt", 1, "fact-allow-unused"}}},
      {"allowed but no longer needed", kGood, "# why\n\nfirst second: it was once\n", {{"allowed.txt", 3, "fact-allow-unused"}}},
      {"an allowed pair without its reason", kGood, "first second\n", {{"allowed.txt", 1, "syntax"}}},
      {"an allowed pair of three ids", kGood, "first second third: why\n", {{"allowed.txt", 1, "syntax"}}},
  };
  for (const auto& c : kCases) EXPECT_EQ(check({{"en.txt", c.bank}}, kTwoEntries, c.allowed), c.expected) << c.name;
}

TEST(Bankgen, DiagnosticReadsLikeACompilerError) {
  std::vector<bankgen::Diagnostic> diagnostics;
  // The path serves only as the name in the message; the text comes from the edited snippet.
  bankgen::readBank("content/questions/en.txt", edit("Beta", "Beta-Max"), diagnostics, kTwoEntries);
  // Must stop the test here, since the next check reads diagnostics[0].
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(bankgen::formatDiagnostic(diagnostics[0]),
            "content/questions/en.txt:5: error: [hyphen] entry 0 option B contains '-': 'Beta-Max'; "
            "rephrase it without a hyphen");
}

TEST(Bankgen, ReadsQuestionsOptionsAndAnswers) {
  std::vector<bankgen::Diagnostic> diagnostics;
  const auto bank = bankgen::readBank("en.txt", kGood, diagnostics, kTwoEntries);
  ASSERT_TRUE(diagnostics.empty());
  // Guards the reads of entries[0] and entries[1] below.
  ASSERT_EQ(bank.entries.size(), 2u);
  EXPECT_EQ(bank.entries[1].id, "second");
  // A hyphen is fine in a question, though the same character in an option is an error.
  EXPECT_EQ(bank.entries[1].question, "Second - with a dash?");
  EXPECT_EQ(bank.entries[1].answer, 'B');
  EXPECT_EQ(bank.entries[1].fact, "The second fact.");
  // The options are joined into one string with '-' between them, which is why an option may not
  // contain one: "Beta-Max" would look like two options. The tags are left out.
  EXPECT_EQ(bankgen::joinOptions(bank.entries[0]), "A)Alpha-B)Beta-C)Gamma-D)Delta");
}

TEST(Bankgen, CppLiteralEscapesOnlyWhatCppWouldMisread) {
  // Two inputs are written in pieces so that this file is not misread itself: "what?" "?=" avoids
  // a trigraph, and "\x01" "7" keeps the 7 from joining the hex escape. The expected \001 has all
  // three octal digits for a like reason: an octal escape ends after three, so the 7 that follows
  // stays a character.
  const struct {
    // A view with an explicit length, because the last case holds a zero byte that would end a C
    // string: its three bytes are 1, '7' and 0.
    std::string_view text;
    std::string_view literal;
  } kCases[] = {
      {"plain", R"("plain")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\b)", R"("a\\b")"},
      {"two\nlines\tand tab", R"("two\nlines\tand tab")"},
      {"İstanbul, çığ, «ñ»", "\"İstanbul, çığ, «ñ»\""},
      {"what?" "?=", R"("what?\?=")"},
      {std::string_view("\x01"
                        "7\0",
                        3),
       R"("\0017\000")"},
  };
  for (const auto& c : kCases) EXPECT_EQ(bankgen::cppLiteral(c.text), c.literal) << c.text;
}

std::string slurp(const std::string& path) {
  // Binary mode keeps the file's line ends as they are on disk, so the reader gets the exact
  // bytes.
  std::ifstream in(path, std::ios::binary);
  // ASSERT cannot be used in a function that returns a value. A file that does not open fails the
  // test here and then reads as empty text.
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares one compiled bank class with the data file it was generated from, entry by entry.
template <class Banka>
void expectCompiledAs(const bankgen::BankFile& file) {
  const Banka banka;
  // Stops before the loop can index past the end of the shorter list. It leaves only this helper,
  // so the caller still goes on to the other languages.
  ASSERT_EQ(banka.Sorular.size(), file.entries.size()) << file.name;
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    const auto& entry = file.entries[i];
    EXPECT_EQ(banka.Sorular[i], entry.question) << file.name << " entry " << i;
    // The compiled class holds the four options as one string, such as
    // "A)Alpha-B)Beta-C)Gamma-D)Delta", so the file's options are joined the same way first.
    EXPECT_EQ(banka.Cevaplar[i], bankgen::joinOptions(entry)) << file.name << " entry " << i;
    EXPECT_EQ(banka.DogruCevaplar[i], std::string(1, entry.answer)) << file.name << " entry " << i;
    EXPECT_EQ(banka.Bilgiler[i], entry.fact) << file.name << " entry " << i;
  }
}

// The shipped files, Turkish first as the build compares them.
std::vector<bankgen::BankFile> readShipped(std::vector<bankgen::Diagnostic>& diagnostics) {
  const std::string dir = std::string(TRIVIA_CONTENT_DIR) + "/questions/";
  std::vector<bankgen::BankFile> banks;
  // Callers pick banks by position, so this order is fixed: 0 Turkish, 1 English, 2 Spanish, 3
  // French.
  for (const char* name : {"tr.txt", "en.txt", "es.txt", "fr.txt"}) {
    // No options are passed, so the shipped files must have the default number of entries. The
    // full path is the bank's name and appears in the failures.
    banks.push_back(bankgen::readBank(dir + name, slurp(dir + name), diagnostics));
  }
  return banks;
}

TEST(Bankgen, ShippedBanksAreCleanAndCompiledVerbatim) {
  std::vector<bankgen::Diagnostic> diagnostics;
  const auto banks = readShipped(diagnostics);
  bankgen::crossCheck(banks, diagnostics);
  const std::string allowed = std::string(TRIVIA_CONTENT_DIR) + "/questions/facts-allowed.txt";
  bankgen::checkFacts(banks, bankgen::readFactAllowList(allowed, slurp(allowed), diagnostics), diagnostics);
  // Each finding becomes a failure of its own, in the file:line form of a compiler error, so all
  // of them show in one run.
  for (const auto& d : diagnostics) ADD_FAILURE() << bankgen::formatDiagnostic(d);

  // The indexes follow the order of names in readShipped; a change there must be made here as
  // well.
  expectCompiledAs<ScTR>(banks[0]);
  expectCompiledAs<ScEN>(banks[1]);
  expectCompiledAs<ScES>(banks[2]);
  expectCompiledAs<ScFR>(banks[3]);
}

// Entry i is one question in all four languages, so a level pool holds the
// same questions whatever the language and a moved option shows up at once.
// Checked here on the files themselves, apart from the generator's own
// cross-check: every entry keeps its index and id, its answer on the letter
// of the A, B, C, D cycle, and the Turkish file's option tags in their order.
TEST(Bankgen, ShippedBanksKeepTheLetterCycleAndTheSameTagsInEveryLanguage) {
  std::vector<bankgen::Diagnostic> diagnostics;
  const auto banks = readShipped(diagnostics);
  // The message is built only when the assertion fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(diagnostics.empty()) << bankgen::formatDiagnostic(diagnostics.front());
  const auto& tr = banks[0];
  ASSERT_EQ(tr.entries.size(), bankgen::kEntryCount);
  // The Turkish bank goes through the loop too. Its ids and tags are compared with themselves, but
  // its indexes and answer letters are really tested.
  for (const auto& bank : banks) {
    // The loop reads tr.entries[i] for each entry of this bank, so the sizes must match first.
    ASSERT_EQ(bank.entries.size(), tr.entries.size()) << bank.name;
    for (std::size_t i = 0; i < bank.entries.size(); ++i) {
      const auto& entry = bank.entries[i];
      const auto& first = tr.entries[i];
      EXPECT_EQ(entry.index, static_cast<int>(i)) << bank.name;
      EXPECT_EQ(entry.id, first.id) << bank.name << " entry " << i;
      // The expected letter comes from the position alone: entry 5 gives 5 % 4 = 1, the letter B.
      EXPECT_EQ(entry.answer, bankgen::kLetters[i % bankgen::kLetters.size()]) << bank.name << " entry " << i;
      for (std::size_t k = 0; k < bankgen::kOptionCount; ++k) {
        // Compared position by position: the same four tags in another order would mean an option
        // moved, and the shared answer letter would then point at a different option.
        EXPECT_EQ(entry.options[k].tag, first.options[k].tag)
            << bank.name << " entry " << i << " option " << bankgen::kLetters[k];
      }
    }
  }
}

}  // namespace
