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

// Line numbers used below: entry 0 is lines 2 to 8, entry 1 lines 10 to 16.
const std::string kGood = R"(# two entry bank
entry 0 first
question: First?
A: [a] Alpha
B: [b] Beta
C: [c] Gamma
D: [d] Delta
answer: A

entry 1 second
question: Second - with a dash?
A: [e] Echo
B: [f] Foxtrot
C: [g] Golf
D: [h] Hotel
answer: B
)";

// kGood with the first `from` replaced by `to`.
std::string edit(std::string_view from, std::string_view to, std::string text = kGood) {
  const auto at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "snippet has no '" << from << "'";
    return text;
  }
  return text.replace(at, from.size(), to);
}

std::string crlf(std::string_view text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

using Found = std::tuple<std::string, int, std::string>;  // file, line, rule

struct File {
  std::string name;
  std::string text;
};

std::vector<Found> check(const std::vector<File>& files, const bankgen::ReadOptions& options) {
  std::vector<bankgen::Diagnostic> diagnostics;
  std::vector<bankgen::BankFile> banks;
  for (const auto& file : files) banks.push_back(bankgen::readBank(file.name, file.text, diagnostics, options));
  bankgen::crossCheck(banks, diagnostics);
  std::vector<Found> found;
  for (const auto& d : diagnostics) {
    EXPECT_FALSE(d.detail.empty()) << d.rule;
    found.emplace_back(d.file, d.line, d.rule);
  }
  return found;
}

TEST(Bankgen, ReportsEveryBrokenEntryWithFileLineAndRule) {
  const struct {
    const char* name;
    std::vector<File> files;
    std::vector<Found> expected;
    bankgen::ReadOptions options = kTwoEntries;
  } kCases[] = {
      {"good", {{"en.txt", kGood}}, {}},
      {"good with BOM and CRLF", {{"en.txt", "\xEF\xBB\xBF" + crlf(kGood)}}, {}},
      {"48 entries by default", {{"en.txt", kGood}}, {{"en.txt", 16, "entry-count"}}, {}},
      {"too few entries", {{"en.txt", kGood.substr(0, kGood.find("\nentry 1"))}}, {{"en.txt", 8, "entry-count"}}},
      {"index out of order",
       {{"en.txt", edit("entry 1 second", "entry 2 second")}},
       {{"en.txt", 10, "entry-order"}, {"en.txt", 16, "answer-cycle"}}},
      {"index past the end",
       {{"en.txt", kGood + "entry 2 third\nquestion: Q\nA: [a] a\nB: [b] b\nC: [c] c\nD: [d] d\nanswer: C\n"}},
       {{"en.txt", 17, "entry-order"}, {"en.txt", 23, "entry-count"}}},
      {"bad header", {{"en.txt", edit("entry 1 second", "entry one Second")}}, {{"en.txt", 10, "syntax"}}},
      {"empty question", {{"en.txt", edit("question: First?", "question:")}}, {{"en.txt", 3, "empty"}}},
      {"empty option", {{"en.txt", edit("C: [c] Gamma", "C: [c]  ")}}, {{"en.txt", 6, "empty"}}},
      {"empty answer", {{"en.txt", edit("answer: B", "answer:")}}, {{"en.txt", 16, "empty"}}},
      {"hyphen in option", {{"en.txt", edit("Beta", "Beta-Max")}}, {{"en.txt", 5, "hyphen"}}},
      {"option with its own prefix", {{"en.txt", edit("[a] Alpha", "[a] A)Alpha")}}, {{"en.txt", 4, "prefix"}}},
      {"answer off the cycle", {{"en.txt", edit("answer: B", "answer: C")}}, {{"en.txt", 16, "answer-cycle"}}},
      {"answer not a letter", {{"en.txt", edit("answer: A", "answer: AB")}}, {{"en.txt", 8, "answer-cycle"}}},
      {"missing option line", {{"en.txt", edit("D: [d] Delta\n", "")}}, {{"en.txt", 2, "missing-line"}}},
      {"repeated line",
       {{"en.txt", edit("A: [a] Alpha", "A: [a] Alpha\nA: [z] Again")}},
       {{"en.txt", 5, "duplicate-line"}}},
      {"option without tag", {{"en.txt", edit("[a] Alpha", "Alpha")}}, {{"en.txt", 4, "syntax"}}},
      {"tag used twice", {{"en.txt", edit("[b] Beta", "[a] Beta")}}, {{"en.txt", 5, "duplicate-tag"}}},
      {"misspelt label",
       {{"en.txt", edit("answer: A", "answr: A")}},
       {{"en.txt", 8, "syntax"}, {"en.txt", 2, "missing-line"}}},
      {"line before the first entry", {{"en.txt", "question: stray\n" + kGood}}, {{"en.txt", 1, "syntax"}}},
      {"invalid UTF-8",
       {{"en.txt", edit("Gamma", "Gam\xFFma")}},
       {{"en.txt", 6, "utf8"}, {"en.txt", 2, "missing-line"}}},
      {"two broken entries",
       {{"en.txt", edit("Hotel", "", edit("Alpha", "Al-pha"))}},
       {{"en.txt", 4, "hyphen"}, {"en.txt", 15, "empty"}}},
      {"translation matches", {{"tr.txt", kGood}, {"fr.txt", edit("Alpha", "Alfa")}}, {}},
      {"translation reorders options",
       {{"tr.txt", kGood}, {"fr.txt", edit("A: [a] Alpha\nB: [b]", "A: [b] Alpha\nB: [a]")}},
       {{"fr.txt", 4, "cross-options"}}},
      {"translation changes the answer",
       {{"tr.txt", kGood}, {"fr.txt", edit("answer: B", "answer: D")}},
       {{"fr.txt", 16, "answer-cycle"}, {"fr.txt", 16, "cross-answer"}}},
      {"translation changes the id",
       {{"tr.txt", kGood}, {"fr.txt", edit("entry 1 second", "entry 1 deux")}},
       {{"fr.txt", 10, "cross-id"}}},
      {"translation lacks an entry",
       {{"tr.txt", kGood}, {"es.txt", kGood.substr(0, kGood.find("\nentry 1") + 1)}, {"fr.txt", kGood}},
       {{"es.txt", 9, "entry-count"}, {"es.txt", 9, "cross-missing"}}},
  };
  for (const auto& c : kCases) EXPECT_EQ(check(c.files, c.options), c.expected) << c.name;
}

TEST(Bankgen, DiagnosticReadsLikeACompilerError) {
  std::vector<bankgen::Diagnostic> diagnostics;
  bankgen::readBank("content/questions/en.txt", edit("Beta", "Beta-Max"), diagnostics, kTwoEntries);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(bankgen::formatDiagnostic(diagnostics[0]),
            "content/questions/en.txt:5: error: [hyphen] entry 0 option B contains '-': 'Beta-Max'; "
            "rephrase it without a hyphen");
}

TEST(Bankgen, ReadsQuestionsOptionsAndAnswers) {
  std::vector<bankgen::Diagnostic> diagnostics;
  const auto bank = bankgen::readBank("en.txt", kGood, diagnostics, kTwoEntries);
  ASSERT_TRUE(diagnostics.empty());
  ASSERT_EQ(bank.entries.size(), 2u);
  EXPECT_EQ(bank.entries[1].id, "second");
  EXPECT_EQ(bank.entries[1].question, "Second - with a dash?");
  EXPECT_EQ(bank.entries[1].answer, 'B');
  EXPECT_EQ(bankgen::joinOptions(bank.entries[0]), "A)Alpha-B)Beta-C)Gamma-D)Delta");
}

TEST(Bankgen, CppLiteralEscapesOnlyWhatCppWouldMisread) {
  const struct {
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
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Banka>
void expectCompiledAs(const bankgen::BankFile& file) {
  const Banka banka;
  ASSERT_EQ(banka.Sorular.size(), file.entries.size()) << file.name;
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    const auto& entry = file.entries[i];
    EXPECT_EQ(banka.Sorular[i], entry.question) << file.name << " entry " << i;
    EXPECT_EQ(banka.Cevaplar[i], bankgen::joinOptions(entry)) << file.name << " entry " << i;
    EXPECT_EQ(banka.DogruCevaplar[i], std::string(1, entry.answer)) << file.name << " entry " << i;
  }
}

// The shipped files, Turkish first as the build compares them.
std::vector<bankgen::BankFile> readShipped(std::vector<bankgen::Diagnostic>& diagnostics) {
  const std::string dir = std::string(TRIVIA_CONTENT_DIR) + "/questions/";
  std::vector<bankgen::BankFile> banks;
  for (const char* name : {"tr.txt", "en.txt", "es.txt", "fr.txt"}) {
    banks.push_back(bankgen::readBank(dir + name, slurp(dir + name), diagnostics));
  }
  return banks;
}

TEST(Bankgen, ShippedBanksAreCleanAndCompiledVerbatim) {
  std::vector<bankgen::Diagnostic> diagnostics;
  const auto banks = readShipped(diagnostics);
  bankgen::crossCheck(banks, diagnostics);
  for (const auto& d : diagnostics) ADD_FAILURE() << bankgen::formatDiagnostic(d);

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
  ASSERT_TRUE(diagnostics.empty()) << bankgen::formatDiagnostic(diagnostics.front());
  const auto& tr = banks[0];
  ASSERT_EQ(tr.entries.size(), bankgen::kEntryCount);
  for (const auto& bank : banks) {
    ASSERT_EQ(bank.entries.size(), tr.entries.size()) << bank.name;
    for (std::size_t i = 0; i < bank.entries.size(); ++i) {
      const auto& entry = bank.entries[i];
      const auto& first = tr.entries[i];
      EXPECT_EQ(entry.index, static_cast<int>(i)) << bank.name;
      EXPECT_EQ(entry.id, first.id) << bank.name << " entry " << i;
      EXPECT_EQ(entry.answer, bankgen::kLetters[i % bankgen::kLetters.size()]) << bank.name << " entry " << i;
      for (std::size_t k = 0; k < bankgen::kOptionCount; ++k) {
        EXPECT_EQ(entry.options[k].tag, first.options[k].tag)
            << bank.name << " entry " << i << " option " << bankgen::kLetters[k];
      }
    }
  }
}

}  // namespace
