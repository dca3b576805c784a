/*
 * Turns float colours into terminal palette indices by trying each entry the colour count allows
 * and keeping the one at the least weighted distance. nearest() measures against paletteRgb(), so
 * both share one numbering. over() works apart from them, in floats, before any rounding to bytes.
 */
#include "frontends/text/Palette.h"

#include <algorithm>
#include <cmath>

namespace terminal {

namespace {
constexpr Rgb kEight[8] = {{0, 0, 0},     {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                           {0, 0, 238},   {205, 0, 205}, {0, 205, 205}, {229, 229, 229}};
constexpr int kCube[6] = {0, 95, 135, 175, 215, 255};

// Differences in green show most, in blue least.
long distance(Rgb a, Rgb b) {
  const long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Colours coloursFor(int n) {
  if (n >= 256) return Colours::Full;
  if (n >= 8) return Colours::Eight;
  return Colours::None;
}

Rgb toRgb(const eng::Color& c) { return {channel(c.r), channel(c.g), channel(c.b)}; }

Rgb paletteRgb(int i) {
  if (i >= 0 && i < 8) return kEight[i];
  if (i >= 16 && i < 232) {
    // The cube counts in base 6 with red the highest digit: index 110 gives k = 94, digits 2, 3,
    // 4, so {135, 175, 215}.
    const int k = i - 16;
    return {static_cast<uint8_t>(kCube[k / 36]), static_cast<uint8_t>(kCube[(k / 6) % 6]),
            static_cast<uint8_t>(kCube[k % 6])};
  }
  if (i >= 232 && i < 256) {
    const auto v = static_cast<uint8_t>(8 + 10 * (i - 232));
    return {v, v, v};
  }
  return {};
}

int nearest(Rgb c, Colours colours) {
  int first = 0, last = -1;
  if (colours == Colours::Eight) first = 0, last = 7;
  else if (colours == Colours::Full) first = 16, last = 255;
  int best = -1;
  long bestD = 0;
  for (int i = first; i <= last; ++i) {
    const long d = distance(c, paletteRgb(i));
    // The strict comparison keeps the lower index on a tie. With Colours::None the loop never runs
    // and -1 is returned.
    if (best < 0 || d < bestD) best = i, bestD = d;
  }
  return best;
}

eng::Color over(const eng::Color& top, const eng::Color& under) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

}  // namespace terminal
