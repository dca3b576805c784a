/*
 * Walks the shown objects with their canvas rects, and converts between canvas and screen through
 * the letterbox rect.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Engine.h"

namespace eng {

namespace {
void walk(const Object& o, float ox, float oy, const std::function<void(const Object&, const Rect&)>& visit) {
  // Returning here leaves out the whole subtree, so a child of an inactive parent is not visited.
  if (!o.activeSelf()) return;
  Rect r{ox + o.rect.x, oy + o.rect.y, o.rect.w, o.rect.h};
  visit(o, r);
  for (auto& c : o.children()) walk(*c, r.x, r.y, visit);
}
}  // namespace

void forEachShown(const Engine& engine, const std::function<void(const Object&, const Rect&)>& visit) {
  for (auto& r : engine.roots()) walk(*r, 0, 0, visit);
}

Rect letterbox(float width, float height, float aspect) {
  if (aspect <= 0 || width <= 0 || height <= 0) return {0, 0, width, height};
  // Tries full width first: 800 x 600 at aspect 0.5 gives h = 1600, too tall, so it becomes 300 x
  // 600 at x = 250.
  float w = width, h = width / aspect;
  if (h > height) {
    h = height;
    w = height * aspect;
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

Vec2 screenToCanvas(Vec2 s, const Rect& box) {
  return {(s.x - box.x) * kCanvasWidth / box.w, (s.y - box.y) * kCanvasHeight / box.h};
}

Rect canvasToScreen(const Rect& c, const Rect& box) {
  const float sx = box.w / kCanvasWidth, sy = box.h / kCanvasHeight;
  return {box.x + c.x * sx, box.y + c.y * sy, c.w * sx, c.h * sy};
}

}  // namespace eng
