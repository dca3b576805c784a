/*
 * Turns an image of the catalogue into an antialiased alpha mask. Small builders return closures
 * that test one point, either and without combine them, shapeOf picks the composition by radius
 * first and then by name, and drawAlpha samples the result over each pixel. The closures capture
 * their numbers and shapes by value, so a Shape outlives the function that built it. Y grows
 * downwards.
 */
#include "tools/imagegen/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>

namespace imagegen {

namespace {

// A shape answers whether a point, in pixels from the top-left corner, is inside.
using Shape = std::function<bool(double x, double y)>;

constexpr int kSamples = 6;  // per axis: 37 levels of alpha on an edge

Shape roundedRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // The clamp finds the nearest point of the rectangle shrunk by r, so only the corners are
    // rounded. It needs r to be at most half of either side, or the lower bound would pass the
    // upper one.
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
  };
}

Shape disc(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape ring(double cx, double cy, double inner, double outer) {
  return [=](double x, double y) {
    const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 <= outer * outer && d2 >= inner * inner;
  };
}

Shape box(double x0, double y0, double x1, double y1) {
  return [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

// Even-odd rule over the polygon's vertices.
Shape polygon(std::vector<std::pair<double, double>> pts) {
  return [pts = std::move(pts)](double x, double y) {
    bool in = false;
    // j starts at the last vertex, which closes the outline without repeating the first point.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      // Comparing both ends with the same strict test counts a vertex shared by two edges once. It
      // also skips level edges, so yj - yi is not zero in the division.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}

// A thick segment with round ends.
Shape stroke(double ax, double ay, double bx, double by, double halfWidth) {
  return [=](double x, double y) {
    const double vx = bx - ax, vy = by - ay;
    // t is the point's projection along the segment; clamping it to the ends is what makes them
    // round. The two ends must differ, or the divisor is zero.
    const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    const double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return dx * dx + dy * dy <= halfWidth * halfWidth;
  };
}

Shape either(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) || b(x, y); };
}
Shape without(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

// The speaker of the sound toggle, on a unit square scaled to `s` pixels.
Shape speaker(double s) {
  // The box runs to 0.31 and the cone starts at 0.30, an overlap that leaves no seam between them.
  return either(box(0.12 * s, 0.38 * s, 0.31 * s, 0.62 * s),
                polygon({{0.30 * s, 0.38 * s}, {0.54 * s, 0.18 * s}, {0.54 * s, 0.82 * s}, {0.30 * s, 0.62 * s}}));
}

// Sound waves: arcs around the speaker's mouth, within 50 degrees of level.
Shape waves(double s) {
  const double cx = 0.54 * s, cy = 0.5 * s;
  auto within = [=](double x, double y) { return x > cx && std::abs(std::atan2(y - cy, x - cx)) < 0.87; };
  Shape arcs = either(ring(cx, cy, 0.12 * s, 0.18 * s), ring(cx, cy, 0.25 * s, 0.31 * s));
  return [=](double x, double y) { return within(x, y) && arcs(x, y); };
}

Shape shapeOf(const ImageSpec& image) {
  const std::string_view name = image.name;
  const double w = image.width, h = image.height, s = std::min(w, h);
  // A positive radius wins over the name. The inset of one pixel leaves a clear border around the
  // shape.
  if (image.radius > 0) return roundedRect(1, 1, w - 1, h - 1, image.radius);
  if (name == "amblem") {
    // Looking down a gun barrel: the muzzle's rim, six spiral grooves of rifling
    // and the bore at the centre.
    const double c = s / 2;
    Shape rim = ring(c, c, 0.44 * s, 0.49 * s);
    Shape bore = ring(c, c, 0.08 * s, 0.12 * s);
    Shape rifling = [=](double x, double y) {
      const double dx = x - c, dy = y - c, r = std::hypot(dx, dy) / s;
      if (r < 0.15 || r > 0.41) return false;
      const double turns = std::atan2(dy, dx) + 5.0 * r;  // grooves twist outwards
      // A sixth of a turn is one unit here, so the jump of atan2 at half a turn shifts the value
      // by 6 and shows no seam. Adding 12 keeps it positive, since fmod keeps the sign: the lowest
      // is about -3 + 0.72. The fraction below 0.3 is groove.
      const double band = std::fmod(turns / (2 * std::numbers::pi / 6) + 12.0, 1.0);
      return band < 0.3;
    };
    return either(either(rim, bore), rifling);
  }
  if (name == "kilit") {
    const double cx = 0.5 * s, top = 0.42 * s;
    Shape arch = [=](double x, double y) { return y <= top && ring(cx, top, 0.15 * s, 0.24 * s)(x, y); };
    // The legs carry on the arch's thickness, 0.15 to 0.24 from the centre, and end at 0.52,
    // inside the body that starts at 0.48.
    Shape legs = either(box(cx - 0.24 * s, top, cx - 0.15 * s, 0.52 * s), box(cx + 0.15 * s, top, cx + 0.24 * s, 0.52 * s));
    Shape body = roundedRect(0.18 * s, 0.48 * s, 0.82 * s, 0.92 * s, 0.07 * s);
    Shape keyhole = either(disc(cx, 0.64 * s, 0.065 * s),
                           polygon({{cx - 0.03 * s, 0.64 * s}, {cx + 0.03 * s, 0.64 * s},
                                    {cx + 0.05 * s, 0.80 * s}, {cx - 0.05 * s, 0.80 * s}}));
    return either(either(arch, legs), without(body, keyhole));
  }
  if (name == "ses") return either(speaker(s), waves(s));
  if (name == "sessiz") {
    // The slash is cut free of the speaker by a clear margin, so it reads at small sizes.
    Shape slash = stroke(0.14 * s, 0.14 * s, 0.86 * s, 0.86 * s, 0.045 * s);
    Shape margin = stroke(0.14 * s, 0.14 * s, 0.86 * s, 0.86 * s, 0.09 * s);
    // The margin is cut before the slash is added; the other way round it would erase the slash
    // too. What stays clear is 0.045 of the side along each edge.
    return either(without(either(speaker(s), waves(s)), margin), slash);
  }
  if (name == "altin") {
    const double c = s / 2;
    std::vector<std::pair<double, double>> star;
    for (int i = 0; i < 10; ++i) {
      // Tips and notches alternate every 36 degrees. Starting at minus a quarter turn puts the
      // first tip straight up, at c - 0.2 * s.
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5, r = (i % 2 ? 0.08 : 0.2) * s;
      star.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    return without(disc(c, c, 0.46 * s), either(ring(c, c, 0.35 * s, 0.38 * s), polygon(star)));
  }
  // A name that matches nothing gives a fully transparent mask, not an error.
  return [](double, double) { return false; };
}

}  // namespace

std::vector<uint8_t> drawAlpha(const ImageSpec& image) {
  const Shape shape = shapeOf(image);
  std::vector<uint8_t> alpha(static_cast<std::size_t>(image.width) * image.height);
  for (int py = 0; py < image.height; ++py)
    for (int px = 0; px < image.width; ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += shape(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
      // Adding half the divisor rounds to nearest: 18 hits of 36 give (4590 + 18) / 36 = 128, and
      // all 36 give 255, so the value fits a byte.
      alpha[static_cast<std::size_t>(py) * image.width + px] =
          static_cast<uint8_t>((hits * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  return alpha;
}

}  // namespace imagegen
