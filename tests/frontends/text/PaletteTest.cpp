// The scenes' colours in a terminal's palette.

#if TRIVIA_HAVE_TERMINAL

#include <gtest/gtest.h>

#include "frontends/text/Palette.h"

namespace terminal {
namespace {

// Turns colours into palette indexes with toRgb and nearest, chooses a palette from a terminal's
// colour count with coloursFor, and blends a translucent colour with over. The eight-colour case
// fixes exact indexes, while the tests after it check rules that hold across palettes.
TEST(Palette, TheStylesColoursInEightColours) {
  struct Case {
    const char* use;
    eng::Color colour;
    int index;
  };
  const Case cases[] = {
      {"background", {0.05f, 0.06f, 0.08f, 1}, 0},  // black
      {"panel", {0.11f, 0.12f, 0.16f, 0.97f}, 0},
      {"gold accent", {0.85f, 0.68f, 0.25f, 1}, 3},  // yellow
      {"text", {0.95f, 0.93f, 0.88f, 1}, 7},         // white
      {"muted text", {0.62f, 0.64f, 0.70f, 1}, 7},
      {"correct", {0.00f, 0.62f, 0.90f, 1}, 6},      // cyan
      {"wrong", {0.80f, 0.30f, 0.05f, 1}, 1},        // red: apart from correct in eight colours too
  };
  for (const auto& c : cases) EXPECT_EQ(nearest(toRgb(c.colour), Colours::Eight), c.index) << c.use;
}

TEST(Palette, EveryFixedColourOfTwoHundredFiftySixIsItsOwnNearest) {
  // Starts at 16 because terminals let a theme change the first sixteen. The other 240 differ from
  // one another, so the nearest match has no ties.
  for (int i = 16; i < 256; ++i) EXPECT_EQ(nearest(paletteRgb(i), Colours::Full), i) << i;
}

TEST(Palette, CorrectAndWrongStayApartInEveryPalette) {
  const Rgb correct = toRgb({0.00f, 0.62f, 0.90f, 1}), wrong = toRgb({0.80f, 0.30f, 0.05f, 1});
  // An answer's result colour must also stand out from the button face around it.
  const Rgb face = toRgb({0.18f, 0.20f, 0.26f, 1});
  for (Colours c : {Colours::Eight, Colours::Full}) {
    EXPECT_NE(nearest(correct, c), nearest(wrong, c));
    EXPECT_NE(nearest(correct, c), nearest(face, c));
    EXPECT_NE(nearest(wrong, c), nearest(face, c));
  }
}

TEST(Palette, NoColourTerminal) {
  EXPECT_EQ(nearest({200, 10, 10}, Colours::None), -1);
  EXPECT_EQ(coloursFor(0), Colours::None);
  EXPECT_EQ(coloursFor(8), Colours::Eight);
  // Sixteen colours are treated as eight: there is no palette in between.
  EXPECT_EQ(coloursFor(16), Colours::Eight);
  EXPECT_EQ(coloursFor(256), Colours::Full);
  EXPECT_EQ(coloursFor(1 << 24), Colours::Full);
}

TEST(Palette, OverBlendsByAlpha) {
  // Half red over solid blue: red 1 × 0.5, blue 1 × (1 - 0.5), and an opaque ground keeps the
  // result opaque.
  const eng::Color c = over({1, 0, 0, 0.5f}, {0, 0, 1, 1});
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 1);
  EXPECT_EQ(over({1, 1, 1, 1}, {0, 0, 0, 1}), (eng::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace terminal

#endif
