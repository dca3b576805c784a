#include "engine/ui/Focus.h"

#include <algorithm>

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
    out.push_back({&o, labelOf(o), f ? f->role : FocusRole::Normal});
  });
  return out;
}

Object* FocusRing::fallback() const {
  for (auto& e : buttons_)
    if (e.role == FocusRole::Main) return e.object;
  for (auto& e : buttons_)
    if (e.role != FocusRole::Aside) return e.object;
  return nullptr;
}

void FocusRing::update(const Engine& engine) {
  std::vector<Entry> now = collect(engine);
  const bool newScene = !started_ || engine.sceneLoads() != loads_;
  started_ = true;
  loads_ = engine.sceneLoads();
  if (newScene) {
    // The old entries point at objects that are gone: never look at them.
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
  buttons_ = std::move(now);
  if (fresh) {
    for (auto& e : buttons_)
      if (e.role == FocusRole::Main && e.object->parent() == fresh->parent()) {
        focused_ = e.object;
        return;
      }
  }
  const bool stillThere =
      std::any_of(buttons_.begin(), buttons_.end(), [&](const Entry& e) { return e.object == focused_; });
  if (!stillThere) focused_ = fallback();
}

void FocusRing::next() {
  if (buttons_.empty()) return;
  auto at = std::find_if(buttons_.begin(), buttons_.end(), [&](const Entry& e) { return e.object == focused_; });
  focused_ = (at == buttons_.end() || at + 1 == buttons_.end()) ? buttons_.front().object : (at + 1)->object;
}

void FocusRing::previous() {
  if (buttons_.empty()) return;
  auto at = std::find_if(buttons_.begin(), buttons_.end(), [&](const Entry& e) { return e.object == focused_; });
  focused_ = (at == buttons_.end() || at == buttons_.begin()) ? buttons_.back().object : (at - 1)->object;
}

std::string FocusRing::focusedPath() const { return focused_ ? focused_->path() : std::string(); }

std::optional<Vec2> FocusRing::tapPoint() const {
  if (!focused_) return std::nullopt;
  return focused_->canvasRect().centre();
}

void Focus::describe(Bind<Focus>& b) { b.field("role", &Focus::role, {"normal", "main", "aside"}); }

}  // namespace eng
