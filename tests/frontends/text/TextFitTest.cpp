// Texts in cells: widths of the game's four languages and of what a terminal
// draws wide or not at all, malformed UTF-8, and wrapping labels into rects.

#if TRIVIA_HAVE_TERMINAL

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/text/TextFit.h"

namespace terminal {
namespace {

// Turns wrapped lines back into UTF-8, so results compare with plain literals and a failure prints
// readable text.
std::vector<std::string> utf8(const std::vector<std::u32string>& lines) {
  std::vector<std::string> out;
  for (auto& l : lines) out.push_back(encodeUtf8(l));
  return out;
}

// The two counts are kept apart because they differ both ways: "日本" is 2 code points in 4 cells,
// while e with a combining acute is 2 in 1.
struct WidthCase {
  const char* text;
  int codePoints;
  int cells;
};

TEST(TextWidth, CountsCellsNotBytes) {
  const WidthCase cases[] = {
      {"Play", 4, 4},
      {"Türkçe", 6, 6},
      {"Çıkış", 5, 5},
      {"ğüşıöç İĞÜŞÖÇ", 13, 13},
      {"Español", 7, 7},
      {"¿Quién?", 7, 7},
      {"Français", 8, 8},
      {"Quiz de l'Agent", 15, 15},
      {"e\xCC\x81", 2, 1},          // e + combining acute: one cell
      {"日本", 2, 4},               // wide letters
      {"\xF0\x9F\x8E\xAC", 1, 2},   // an emoji
      {"a\tb", 3, 2},               // a control takes no cell
      {"\xFF", 1, 1},               // a stray byte: one replacement letter
      {"\xC0\xAF", 2, 2},           // an overlong '/': two replacement letters
      {"\xED\xA0\x80", 3, 3},       // a surrogate is refused byte by byte
      {"\xC3", 1, 1},               // cut short at the end
  };
  for (const auto& c : cases) {
    // Widths are measured on decoded code points, so a refused byte has already become a
    // replacement letter here and counts as one cell.
    const std::u32string s = decodeUtf8(c.text);
    EXPECT_EQ(static_cast<int>(s.size()), c.codePoints) << c.text;
    EXPECT_EQ(textWidth(s), c.cells) << c.text;
  }
}

TEST(TextWidth, GoodUtf8SurvivesTheRoundTrip) {
  for (const char* t : {"Ajan Yarışması", "Trivia del Agente", "Les films de James Bond", "日本語", "\xF0\x9F\x8E\xAC"})
    EXPECT_EQ(encodeUtf8(decodeUtf8(t)), t);
  // The round trip is not lossless for bad input: the stray byte comes back as the three bytes of
  // U+FFFD, and the letter after it is kept.
  EXPECT_EQ(encodeUtf8(decodeUtf8("a\xFFz")), "a\xEF\xBF\xBDz");
}

struct WrapCase {
  // Becomes the test's name through the lambda at the end of the list, so it must be unique and
  // hold only letters, digits or underscores.
  const char* name;
  const char* text;
  int width;
  std::vector<std::string> lines;
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksIntoLinesThatFit) {
  const WrapCase& c = GetParam();
  const auto lines = wrap(decodeUtf8(c.text), c.width);
  EXPECT_EQ(utf8(lines), c.lines);
  // Width 0 is wrapped as 1, so the bound is raised the same way; "ab" at 0 gives two lines of one
  // cell each.
  for (auto& l : lines) EXPECT_LE(textWidth(l), std::max(c.width, 1)) << encodeUtf8(l);
}

// Limits are in cells: at width 5 a third wide letter would need 6, so "日本" ends its line at 4.
// The no-break space literal is split before the "1" because a hex escape would otherwise take
// that digit in.
INSTANTIATE_TEST_SUITE_P(
    Texts, Wrap,
    ::testing::Values(
        WrapCase{"AtSpaces", "Which actor played James Bond in Dr. No (1962)?", 20,
                 {"Which actor played", "James Bond in Dr. No", "(1962)?"}},
        WrapCase{"Turkish", "Oyun Modunu Seç", 6, {"Oyun", "Modunu", "Seç"}},
        WrapCase{"FrenchFillsTheLineExactly", "Contre la montre : une erreur et c'est fini", 16,
                 {"Contre la montre", ": une erreur et", "c'est fini"}},
        WrapCase{"Spanish", "Contra el reloj: un fallo y se acaba", 12,
                 {"Contra el", "reloj: un", "fallo y se", "acaba"}},
        WrapCase{"LongWordIsCut", "Supercalifragilistic", 8, {"Supercal", "ifragili", "stic"}},
        WrapCase{"LongWordAfterShortOne", "A Supercalifragilistic", 8, {"A", "Supercal", "ifragili", "stic"}},
        WrapCase{"NewLines", "Score\n(7/15)", 20, {"Score", "(7/15)"}},
        WrapCase{"SpacesAtBreaksGo", "Play    now", 4, {"Play", "now"}},
        WrapCase{"WideLettersStayWhole", "日本語です", 5, {"日本", "語で", "す"}},
        WrapCase{"MarksStayWithTheirLetter", "Cafe\xCC\x81 noir", 4, {"Cafe\xCC\x81", "noir"}},
        WrapCase{"NoBreakSpaceHolds", "Level\xC2\xA0" "1 now", 7, {"Level\xC2\xA0" "1", "now"}},
        WrapCase{"ZeroWidthCountsAsOne", "ab", 0, {"a", "b"}},
        WrapCase{"Empty", "", 10, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fit, KeepsTheRowsItHasAndSaysThatTextWasCut) {
  const std::u32string q = decodeUtf8("Which actor played James Bond in Dr. No (1962)?");
  EXPECT_EQ(utf8(fit(q, 20, 3)), (std::vector<std::string>{"Which actor played", "James Bond in Dr. No", "(1962)?"}));
  // The second row already fills its 20 cells, so the ellipsis replaces the final "o" instead of
  // being added.
  EXPECT_EQ(utf8(fit(q, 20, 2)), (std::vector<std::string>{"Which actor played", "James Bond in Dr. N…"}));
  // With false the mark is three ASCII dots: "James Bond in Dr." takes 17 cells and the dots the
  // other 3.
  EXPECT_EQ(utf8(fit(q, 20, 2, false)), (std::vector<std::string>{"Which actor played", "James Bond in Dr...."}));
  // No row at all still shows one.
  EXPECT_EQ(utf8(fit(q, 20, 0)), (std::vector<std::string>{"Which actor played…"}));
  EXPECT_EQ(utf8(fit(decodeUtf8("Türkçe"), 10, 1)), (std::vector<std::string>{"Türkçe"}));
}

TEST(AsciiFallback, TakesTheAccentsOff) {
  // Each code point gives exactly one char, so "œ" becomes a lone "o" and the two-cell "日" a
  // single "?".
  auto ascii = [](const char* t) {
    std::string out;
    for (char32_t c : decodeUtf8(t)) out.push_back(asciiFallback(c));
    return out;
  };
  EXPECT_EQ(ascii("Çıkış Ğİ"), "Cikis GI");
  EXPECT_EQ(ascii("¿Español?"), "?Espanol?");
  EXPECT_EQ(ascii("Français œuvre"), "Francais ouvre");
  EXPECT_EQ(ascii("日x"), "?x");
}

}  // namespace
}  // namespace terminal

#endif
