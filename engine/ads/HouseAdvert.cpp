/*
 * Counts how long the SDK's current advert has been watched and tells the SDK when it ends. run()
 * moves the count on, view() turns it into a picture through at(), and tap() and back() end in
 * close(), which asks view() for permission. finishShowing gets true only from run(), once a
 * rewarded countdown is complete.
 */
#include "engine/ads/HouseAdvert.h"

#include <algorithm>
#include <cmath>

namespace eng::ads {

namespace {
// A countdown summed from frames of 1/60 s lands a hair short of a whole
// second; within this it has reached its mark.
constexpr double kMark = 1e-6;
}  // namespace

int HouseAdvert::View::secondsLeft() const {
  return std::max(0, static_cast<int>(std::ceil(remaining - kMark)));
}

HouseAdvert::View HouseAdvert::at(AdKind kind, double elapsed) {
  const bool rewarded = kind == AdKind::Rewarded;
  const double length = rewarded ? kRewardAfter : kCloseAfter;
  const double e = elapsed > 0 ? elapsed : 0.0;
  // Being done also snaps `remaining` to exactly 0, which run() tests: 4.9999995 s of 5 already
  // counts as complete.
  const bool done = e + kMark >= length;
  View v;
  v.kind = kind;
  v.elapsed = e;
  v.closable = rewarded || done;
  v.progress = done ? 1.0 : e / length;
  v.remaining = done ? 0.0 : length - e;
  return v;
}

bool HouseAdvert::isShown(const Ad* ad) const {
  // Compares ownership, not addresses, so a new advert placed where a freed one stood does not
  // inherit its time. Two empty pointers compare equal too, hence the expired() test.
  const std::weak_ptr<const Ad> other = ad->weak_from_this();
  return !shown_.owner_before(other) && !other.owner_before(shown_) && !shown_.expired();
}

void HouseAdvert::forget() {
  shown_.reset();
  elapsed_ = 0;
}

bool HouseAdvert::run(Sdk& sdk, double seconds) {
  const Ad* ad = sdk.showing();
  if (!ad) {
    forget();
    return false;
  }
  if (!isShown(ad)) {
    shown_ = ad->weak_from_this();
    elapsed_ = 0;
  } else {
    // (Written so that a step that is not a number counts as none.)
    elapsed_ += seconds > 0 ? std::min(seconds, kMaxFrameSeconds) : 0.0;
  }
  if (ad->kind() == AdKind::Rewarded && at(ad->kind(), elapsed_).remaining <= 0) {
    sdk.finishShowing(true);
    forget();
  }
  return true;
}

bool HouseAdvert::close(Sdk& sdk) {
  const std::optional<View> v = view(sdk);
  if (!v || !v->closable) return false;
  sdk.finishShowing(false);
  forget();
  return true;
}

bool HouseAdvert::tap(Sdk& sdk, Vec2 point) { return kCloseButton.contains(point) && close(sdk); }

bool HouseAdvert::back(Sdk& sdk) { return close(sdk); }

std::optional<HouseAdvert::View> HouseAdvert::view(const Sdk& sdk) const {
  const Ad* ad = sdk.showing();
  if (!ad) return std::nullopt;
  return at(ad->kind(), isShown(ad) ? elapsed_ : 0.0);
}

}  // namespace eng::ads
