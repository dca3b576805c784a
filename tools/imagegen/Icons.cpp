/*
 * Draws a square icon as RGBA pixels by blending a gold emblem over a dark ground. drawIcon gets
 * the emblem from drawAlpha as a coverage mask at its reduced size, centres it and mixes the two
 * colours by that coverage. Alpha is separate: full for a maskable icon, otherwise taken from
 * groundAlpha.
 */
#include "tools/imagegen/Icons.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/Shapes.h"

namespace imagegen {

namespace {
constexpr uint8_t kGround[3] = {13, 15, 20};  // the scenes' background, 0.05 0.06 0.08
constexpr uint8_t kGold[3] = {217, 173, 64};  // the emblem's tint, 0.85 0.68 0.25

// Coverage of a rounded square filling the icon, sampled like the shapes.
uint8_t groundAlpha(int size, int px, int py) {
  const double r = 0.18 * size;
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const double x = px + (sx + 0.5) / 4, y = py + (sy + 0.5) / 4;
      const double cx = std::clamp(x, r, size - r), cy = std::clamp(y, r, size - r);
      hits += (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    }
  return static_cast<uint8_t>((hits * 255 + 8) / 16);
}
}  // namespace

double emblemShare(bool maskable) { return maskable ? 0.62 : 0.78; }

std::vector<uint8_t> drawIcon(const Icon& icon) {
  const int n = icon.size;
  const int e = static_cast<int>(std::lround(n * emblemShare(icon.maskable)));
  // A plain 192 icon has an emblem of 150 and an offset of 21; the maskable 512 has 317 and 97,
  // the odd spare pixel falling right and below.
  const int off = (n - e) / 2;
  const auto emblem = drawAlpha(ImageSpec{"amblem", e, e, 0});
  std::vector<uint8_t> rgba(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + x) * 4];
      const int ex = x - off, ey = y - off;
      const double a = (ex >= 0 && ey >= 0 && ex < e && ey < e) ? emblem[static_cast<std::size_t>(ey) * e + ex] / 255.0 : 0;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(kGround[c] * (1 - a) + kGold[c] * a));
      p[3] = icon.maskable ? 255 : groundAlpha(n, x, y);
    }
  return rgba;
}

}  // namespace imagegen
