#include "engine/ui/Keyframes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/platform/Log.h"

namespace eng {

bool Keyframes::check() {
  auto refuse = [&](const std::string& why) {
    engine().log().line("Keyframes on " + object().path() + ": " + why + "; the object stays as authored");
    return false;
  };
  if (times_.empty()) return refuse("no keys in \"times\"");
  if (times_.front() < 0) return refuse("a key time is below 0");
  if (!std::is_sorted(times_.begin(), times_.end())) return refuse("the key times are not in order");
  const std::pair<const char*, const std::vector<float>*> tracks[] = {
      {"x", &x_}, {"y", &y_}, {"scale", &scale_}, {"alpha", &alpha_}};
  for (auto& [name, track] : tracks)
    if (!track->empty() && track->size() != times_.size())
      return refuse(std::string("\"") + name + "\" has " + std::to_string(track->size()) + " values for " +
                    std::to_string(times_.size()) + " keys");
  if (duration_ < 0) return refuse("\"duration\" is below 0");
  if (duration_ == 0) duration_ = times_.back();
  if (duration_ < times_.back()) return refuse("\"duration\" ends before the last key");
  return true;
}

void Keyframes::created() {
  valid_ = check();
  if (!valid_) return;
  base_ = object().rect;
  if (object().image()) imageAlpha_ = object().image()->color.a;
  if (object().text()) textAlpha_ = object().text()->color.a;
  apply();  // the first frame drawn already shows the first key
}

void Keyframes::frame() {
  if (!valid_) return;
  time_ += static_cast<float>(engine().delta());
  if (loop_ && duration_ > 0) {
    // A frame is shorter than a cycle: time_ passes the cycle's end by less
    // than one cycle, and then time_ - duration_ is exact (both are within a
    // factor of two) and equals fmod, which a frame need not call.
    if (time_ >= duration_) time_ = time_ < 2 * duration_ ? time_ - duration_ : std::fmod(time_, duration_);
  } else {
    time_ = std::min(time_, duration_);
  }
  apply();
}

Keyframes::Segment Keyframes::segment() const {
  auto next = std::upper_bound(times_.begin(), times_.end(), time_);
  if (next == times_.begin()) return {0, 0, 0};
  if (next == times_.end()) return {times_.size() - 1, times_.size() - 1, 0};
  const auto i = static_cast<std::size_t>(next - times_.begin()) - 1;
  const float u = (time_ - times_[i]) / (times_[i + 1] - times_[i]);
  return {i, i + 1, u * u * (3 - 2 * u)};  // eases out of one key and into the next
}

float Keyframes::sample(const std::vector<float>& track, const Segment& s, float fallback) {
  if (track.empty()) return fallback;
  if (s.from == s.to) return track[s.from];
  return track[s.from] + (track[s.to] - track[s.from]) * s.eased;
}

void Keyframes::apply() {
  // Every track has its keys at the same times: the key pair and its easing
  // are found once for all of them.
  const Segment seg = segment();
  const float s = sample(scale_, seg, 1);
  Object& o = object();
  Rect& r = o.rect;
  r.w = base_.w * s;
  r.h = base_.h * s;
  r.x = base_.x + sample(x_, seg, 0) + (base_.w - r.w) / 2;
  r.y = base_.y + sample(y_, seg, 0) + (base_.h - r.h) / 2;
  const float a = sample(alpha_, seg, 1);
  if (Image* image = o.image()) image->color.a = std::clamp(imageAlpha_ * a, 0.0f, 1.0f);
  if (Text* text = o.text()) text->color.a = std::clamp(textAlpha_ * a, 0.0f, 1.0f);
}

void Keyframes::describe(Bind<Keyframes>& b) {
  b.field("times", &Keyframes::times_)
      .field("x", &Keyframes::x_)
      .field("y", &Keyframes::y_)
      .field("scale", &Keyframes::scale_)
      .field("alpha", &Keyframes::alpha_)
      .field("duration", &Keyframes::duration_)
      .field("loop", &Keyframes::loop_)
      .code("time", &Keyframes::time_);
}

}  // namespace eng
