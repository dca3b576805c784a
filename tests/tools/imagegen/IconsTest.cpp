// The home-screen icons: a launcher's mask may cut a maskable icon down to
// the circle of 80 % of its side, so all of the emblem must lie inside it and
// no pixel may be see-through; a plain icon is a rounded square on a clear
// ground.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/imagegen/Icons.h"

namespace {

struct Px {
  uint8_t r, g, b, a;
};

Px at(const std::vector<uint8_t>& rgba, int size, int x, int y) {
  const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool isGold(Px p) { return p.r > 60 && p.r > p.b + 40; }

TEST(Icons, MaskableIconIsOpaqueWithItsEmblemInsideTheSafeCircle) {
  for (auto& icon : imagegen::kIcons) {
    if (!icon.maskable) continue;
    const auto rgba = imagegen::drawIcon(icon);
    const int n = icon.size;
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(n) * n * 4);
    int gold = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const Px p = at(rgba, n, x, y);
        ASSERT_EQ(p.a, 255) << icon.file << " is see-through at " << x << "," << y;
        if (!isGold(p)) continue;
        ++gold;
        const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
        ASSERT_LE(d, 0.4 * n) << icon.file << ": emblem outside the safe circle at " << x << "," << y;
      }
    EXPECT_GT(gold, n * n / 20) << icon.file << ": the emblem hardly shows";
  }
}

TEST(Icons, PlainIconsAreRoundedSquaresWithTheEmblem) {
  for (auto& icon : imagegen::kIcons) {
    if (icon.maskable) continue;
    const auto rgba = imagegen::drawIcon(icon);
    const int n = icon.size;
    EXPECT_EQ(at(rgba, n, 0, 0).a, 0) << icon.file << ": corner not clear";
    EXPECT_EQ(at(rgba, n, n - 1, n - 1).a, 0) << icon.file << ": corner not clear";
    EXPECT_EQ(at(rgba, n, n / 2, 1).a, 255) << icon.file << ": edge middle not solid";
    int gold = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) gold += isGold(at(rgba, n, x, y));
    EXPECT_GT(gold, n * n / 20) << icon.file << ": the emblem hardly shows";
  }
}

}  // namespace
