// The frame itself (Engine.h tells its steps): what runs 60 times a second,
// apart from the rest of the engine, which runs at a load or a tap. The web
// module builds this file for speed and the rest for size.
#include <algorithm>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/core/Engine.h"

namespace eng {

bool Engine::paused() const { return services_.ads && ads().showing() != nullptr; }

void Engine::run(double seconds, const FrameInput& input, const std::function<void()>* draw) {
  ++frames_;
  const bool covered = paused();
  delta_ = covered ? 0.0 : std::clamp(seconds, 0.0, kMaxFrameSeconds);
  back_ = !covered && input.back;
  if (!covered) {
    time_ += delta_;
    if (input.tap) tap(*input.tap);
    runFrameSteps();
    if (!calls_.empty()) runDueCalls();
  }
  if (services_.ads) {
    ads().advance(delta_);
    ads().waitForNotifications();
  }
  mainThread_.drain();
  if (destroyPending_) flushDestruction();
  if (draw) (*draw)();
  if (requested_ >= 0) {
    int next = requested_;
    requested_ = -1;
    load(next);
  }
  back_ = false;
}

void Engine::runFrameSteps() {
  // In the walk's own order; an object hidden (or shown) by an earlier step of
  // this frame is skipped (or stepped), as a walk of the tree would find it.
  // A step never changes the list (a load or a destruction does, after the
  // steps), so it is walked as it stands.
  for (Step *s = stepping_.data(), *end = s + stepping_.size(); s != end; ++s) {
    if (s->checkedAt != shownChanges_) {
      s->shown = s->component->object().activeInHierarchy();
      s->checkedAt = shownChanges_;
    }
    if (s->shown) s->component->frame();
  }
}

void Engine::runDueCalls() {
  // A call is due once game time has reached it; the tolerance absorbs the
  // rounding of summed 1/60 s frames.
  constexpr double kTolerance = 1e-9;
  // Most frames have no call due: they are done without building a list.
  if (std::none_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !(c.due > time_ + kTolerance); })) return;
  std::vector<Call> due;
  std::erase_if(calls_, [&](const Call& c) {
    if (c.due > time_ + kTolerance) return false;
    due.push_back(c);
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // A call may request a scene; the others due in this frame still run, as
  // the scene is left only at the end of the frame.
  for (auto& c : due) c.method->call(*c.component);
}

}  // namespace eng
