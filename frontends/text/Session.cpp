#include "frontends/text/Session.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ads/Ads.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Keys.h"

namespace terminal {

void Session::resize(int cols, int rows, float cellAspect) {
  cols_ = cols;
  rows_ = rows;
  cellAspect_ = cellAspect;
}

void Session::press(const KeyPress& k) {
  if (engine_.ads().showing()) {
    if (k.key == Key::Enter) ad_.close(engine_.ads());
    if (k.key == Key::Back) ad_.back(engine_.ads());
    return;
  }
  if (tooSmall()) return;
  switch (k.key) {
    case Key::Tab:
    case Key::BackTab:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
      moveFocus(k.key);
      break;
    case Key::Enter:
      for (auto& b : shown_.buttons)
        if (b.path == focus_) input_.tap = b.canvas.centre();
      break;
    case Key::Back:
      input_.back = true;
      break;
    case Key::Letter: {
      const eng::FrameInput in = eng::keyInput(engine_, eng::gameKey(k.letter));
      if (in.tap) input_.tap = in.tap;
      break;
    }
  }
}

void Session::click(int col, int row) {
  if (engine_.ads().showing()) {
    if (shown_.adClose.contains(col, row)) ad_.close(engine_.ads());
    return;
  }
  if (tooSmall()) return;
  // A click on a button as drawn taps that button: its cells are rounded from
  // its rect, and the cell's centre can fall just outside it at an edge.
  if (const ButtonSpot* b = shown_.buttonAtCell(col, row)) {
    input_.tap = b->canvas.centre();
    return;
  }
  CellMap map(cols_, rows_, engine_.cameraAspect(), cellAspect_);
  if (map.onCanvas(col, row)) input_.tap = map.toCanvas(col, row);
}

void Session::moveFocus(Key key) {
  int current = -1;
  for (std::size_t i = 0; i < shown_.buttons.size(); ++i)
    if (shown_.buttons[i].path == focus_) current = static_cast<int>(i);
  const int next = nextFocus(shown_.buttons, current, key);
  if (next >= 0) focus_ = shown_.buttons[next].path;
}

void Session::frame(double seconds) {
  if (tooSmall()) {
    composeTooSmall(cols_, rows_, kMinCols, kMinRows, shown_);
    input_ = {};
    return;
  }
  ad_.run(engine_.ads(), seconds);
  const eng::FrameInput input = input_;
  input_ = {};
  noticeLeft_ = std::max(0.0, noticeLeft_ - seconds);
  engine_.frame(seconds, input, [this] { draw(); });
  for (auto& r : engine_.platform().take())
    if (r.kind == eng::Platform::Request::Open) {
      notice_ = "Open in a browser: " + r.address;
      noticeLeft_ = kNoticeSeconds;
    }
}

void Session::draw() {
  // A new scene starts with the focus on its first button.
  if (engine_.sceneIndex() != scene_) focus_.clear();
  scene_ = engine_.sceneIndex();
  CellMap map(cols_, rows_, engine_.cameraAspect(), cellAspect_);
  DrawRequest request{focus_, ad_.view(engine_.ads()), noticeLeft_ > 0 ? notice_ : "", unicode};
  compose(engine_, map, request, shown_);
  focus_ = shown_.focus;
}

int nextFocus(const std::vector<ButtonSpot>& buttons, int current, Key key) {
  const int n = static_cast<int>(buttons.size());
  if (n == 0) return -1;
  if (current < 0 || current >= n) return 0;
  if (key == Key::Tab) return (current + 1) % n;
  if (key == Key::BackTab) return (current + n - 1) % n;
  // Arrows: the nearest centre that way, a sideways step counting double.
  const eng::Vec2 from = buttons[current].canvas.centre();
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    if (i == current) continue;
    const eng::Vec2 to = buttons[i].canvas.centre();
    const float dx = to.x - from.x, dy = to.y - from.y;
    float along = 0, across = 0;
    switch (key) {
      case Key::Down: along = dy, across = dx; break;
      case Key::Up: along = -dy, across = dx; break;
      case Key::Right: along = dx, across = dy; break;
      case Key::Left: along = -dx, across = dy; break;
      default: return current;
    }
    if (along <= 0.5f) continue;
    const float score = along + 2 * std::fabs(across);
    if (score < bestScore) bestScore = score, best = i;
  }
  return best >= 0 ? best : current;
}

}  // namespace terminal
