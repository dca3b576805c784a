#pragma once
// Small value types shared by the engine and the game.

namespace eng {

// Scenes are laid out on a portrait canvas of this size.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// The most game time one frame counts: a stall, a dragged window or a
// suspended terminal is not time the player spent playing or watching.
inline constexpr double kMaxFrameSeconds = 1.0 / 3.0;

struct Vec2 {
  float x = 0, y = 0;
};

// x, y is the top-left corner; relative to the parent's rect in scene files,
// absolute on the canvas where a function says so.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
};

// RGBA, each component 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

}  // namespace eng
