/*
 * Gathers keys and clicks into one pending input and hands it to the engine once per frame.
 * press() and click() go by the buttons and focus of the last composed frame, since that is what
 * the player was looking at. frame() takes the input, runs the engine with draw() as its callback,
 * then collects requests to open an address. An advert on show takes keys and clicks first, and a
 * terminal that is too small drops them.
 */
#include "frontends/text/Session.h"

#include <algorithm>

#include "engine/ads/Ads.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/ui/FrontWords.h"
#include "engine/ui/Keys.h"
#include "engine/ui/SaveNotice.h"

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
      // A letter that yields no tap leaves one already waiting in place.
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
  // Built from the same values as the map in draw(), so a cell leads back to the point it was
  // drawn from. Clicks off the canvas are dropped.
  CellMap map(cols_, rows_, engine_.cameraAspect(), cellAspect_, kWiden);
  if (map.onCanvas(col, row)) input_.tap = map.toCanvas(col, row);
}

namespace {
eng::FocusMove focusMoveOf(Key key) {
  switch (key) {
    case Key::BackTab: return eng::FocusMove::Previous;
    case Key::Up: return eng::FocusMove::Up;
    case Key::Down: return eng::FocusMove::Down;
    case Key::Left: return eng::FocusMove::Left;
    case Key::Right: return eng::FocusMove::Right;
    // Tab comes here; moveFocus() is called with no other key that lacks a case.
    default: return eng::FocusMove::Next;
  }
}
}  // namespace

void Session::moveFocus(Key key) {
  ring_.move(focusMoveOf(key));
  focus_ = ring_.focusedPath();
}

void Session::frame(double seconds) {
  if (tooSmall()) {
    composeTooSmall(cols_, rows_, kMinCols, kMinRows, shown_, engine_.language().speaking());
    // Input left from before the terminal shrank must not act once it grows again.
    input_ = {};
    return;
  }
  ad_.run(engine_.ads(), seconds);
  const eng::FrameInput input = input_;
  // Cleared before the engine runs, so a press acts in one frame only.
  input_ = {};
  noticeLeft_ = std::max(0.0, noticeLeft_ - seconds);
  engine_.frame(seconds, input, [this] { draw(); });
  // Read after the engine's frame, so a new notice starts its countdown in the next one. If
  // several addresses are asked for, the last is shown.
  for (auto& r : engine_.platform().take())
    if (r.kind == eng::Platform::Request::Open) {
      notice_ = eng::fillIn(eng::frontWords(engine_.language().speaking()).openInBrowser, r.address);
      noticeLeft_ = kNoticeSeconds;
    }
}

void Session::draw() {
  ring_.update(engine_);
  focus_ = ring_.focusedPath();
  CellMap map(cols_, rows_, engine_.cameraAspect(), cellAspect_, kWiden);
  std::string notice(eng::saveNotice(engine_.store(), engine_.language().speaking()));
  if (noticeLeft_ > 0) notice += (notice.empty() ? "" : " / ") + notice_;
  DrawRequest request{focus_, ad_.view(engine_.ads()), notice, unicode, engine_.language().speaking()};
  compose(engine_, map, request, shown_);
  // compose() has the last word on the focus, so Enter taps the button the player sees marked.
  focus_ = shown_.focus;
}

int nextFocus(const std::vector<ButtonSpot>& buttons, int current, Key key) {
  std::vector<eng::Vec2> centres;
  // Centres keep the order of `buttons`, so the index that comes back is an index into `buttons`.
  for (auto& b : buttons) centres.push_back(b.canvas.centre());
  return eng::focusMove(centres, current, focusMoveOf(key));
}

}  // namespace terminal
