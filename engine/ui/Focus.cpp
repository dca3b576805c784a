/*
 * Keeps a ring of the buttons that can be pressed now and the index of the focused one. update()
 * rebuilds the list from the engine and decides where the focus goes; move() then steps through
 * that list, and focusedPath() and tapPoint() answer from it. They see the scene as it was at the
 * last update(), so that must run first. The index is -1 or valid in the list, so whatever
 * replaces the list must set the index again.
 */
#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

namespace eng {

namespace {

// What the button says: its own text, else the first text among its children.
std::string labelOf(const Object& o) {
  if (o.text()) return o.text()->text;
  for (auto& c : o.children()) {
    std::string t = labelOf(*c);
    if (!t.empty()) return t;
  }
  return {};
}

// The hit test at the centre leaves out a button that something else covers there. tapPoint()
// gives that same centre, so a tap sent to it lands on this button.
bool takesFocus(const Engine& engine, const Object& o) {
  const Button* b = o.button();
  if (!b || !b->interactable || !o.activeInHierarchy()) return false;
  if (b->onClick.empty() && o.components().empty()) return false;  // a blocker: a tap there does nothing
  return engine.buttonAt(o.canvasRect().centre()) == b;
}

}  // namespace

std::vector<FocusRing::Entry> FocusRing::collect(const Engine& engine) {
  std::vector<Entry> out;
  engine.forEachObject([&](Object& o) {
    if (!takesFocus(engine, o)) return;
    const Focus* f = o.component<Focus>();
    out.push_back({&o, o.path(), o.canvasRect().centre(), labelOf(o), f ? f->role : FocusRole::Normal});
  });
  return out;
}

// The first main button, else the first that is not an aside; -1 when there are only asides or
// nothing.
int FocusRing::fallback() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].role == FocusRole::Main) return static_cast<int>(i);
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].role != FocusRole::Aside) return static_cast<int>(i);
  return -1;
}

void FocusRing::update(const Engine& engine) {
  std::vector<Entry> now = collect(engine);
  const bool newScene = !started_ || engine.sceneLoads() != loads_;
  started_ = true;
  loads_ = engine.sceneLoads();
  if (newScene) {
    // The old entries point at objects that are gone: never compare with them.
    buttons_ = std::move(now);
    focused_ = fallback();
    return;
  }

  // The first main button that appeared or says something new.
  const Object* fresh = nullptr;
  for (auto& e : now) {
    if (e.role != FocusRole::Main) continue;
    auto before = std::find_if(buttons_.begin(), buttons_.end(), [&](const Entry& b) { return b.object == e.object; });
    if (before == buttons_.end() || before->label != e.label) {
      fresh = e.object;
      break;
    }
  }
  // Taken before the list is replaced, because the index only means something in the old list.
  const Object* was = focused_ >= 0 ? buttons_[static_cast<std::size_t>(focused_)].object : nullptr;
  buttons_ = std::move(now);
  if (fresh) {
    // The focus goes to the first main button beside the fresh one: if only the third of three
    // siblings has a new label, the first gets it.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i].role == FocusRole::Main && buttons_[i].object->parent() == fresh->parent()) {
        focused_ = static_cast<int>(i);
        return;
      }
  }
  focused_ = -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].object == was) focused_ = static_cast<int>(i);
  if (focused_ < 0) focused_ = fallback();
}

void FocusRing::move(FocusMove m) {
  std::vector<Vec2> centres;
  for (auto& e : buttons_) centres.push_back(e.centre);
  focused_ = focusMove(centres, focused_, m);
}

int focusMove(const std::vector<Vec2>& centres, int current, FocusMove move) {
  const int n = static_cast<int>(centres.size());
  if (n == 0) return -1;
  if (current < 0 || current >= n) return 0;
  if (move == FocusMove::Next) return (current + 1) % n;
  if (move == FocusMove::Previous) return (current + n - 1) % n;
  const Vec2 from = centres[static_cast<std::size_t>(current)];
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    if (i == current) continue;
    const Vec2 to = centres[static_cast<std::size_t>(i)];
    const float dx = to.x - from.x, dy = to.y - from.y;
    float along = 0, across = 0;
    switch (move) {
      case FocusMove::Down: along = dy, across = dx; break;
      case FocusMove::Up: along = -dy, across = dx; break;
      case FocusMove::Right: along = dx, across = dy; break;
      case FocusMove::Left: along = -dx, across = dy; break;
      default: return current;
    }
    if (along <= 0.5f) continue;
    // Straying sideways costs double. Going down from (100, 100), a button at (100, 300) scores
    // 200 and beats the nearer one at (180, 150), which scores 50 + 160 = 210. On a tie the
    // earlier button stays.
    const float score = along + 2 * std::fabs(across);
    if (score < bestScore) bestScore = score, best = i;
  }
  return best >= 0 ? best : current;
}

const std::string& FocusRing::focusedPath() const {
  static const std::string kNone;
  return focused_ >= 0 ? buttons_[static_cast<std::size_t>(focused_)].path : kNone;
}

std::optional<Vec2> FocusRing::tapPoint() const {
  if (focused_ < 0) return std::nullopt;
  return buttons_[static_cast<std::size_t>(focused_)].centre;
}

void Focus::describe(Bind<Focus>& b) { b.field("role", &Focus::role, {"normal", "main", "aside"}); }

}  // namespace eng
