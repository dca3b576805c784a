/*
 * Times the advert the SDK shows: run() advances the clock and finishes a rewarded one at full
 * length, while panel() derives from that clock what close() permits.
 */
#include "frontends/text/Advert.h"

#include <algorithm>

#include "engine/ads/Ads.h"

namespace terminal {

void AdCountdown::follow(const eng::ads::Sdk& sdk) {
  const eng::ads::Ad* now = sdk.showing();
  if (now != ad_) {
    ad_ = now;
    elapsed_ = 0;
  }
}

void AdCountdown::run(eng::ads::Sdk& sdk, double seconds) {
  const eng::ads::Ad* before = ad_;
  follow(sdk);
  if (!ad_) return;
  // A new advert starts its clock from the moment it was first seen.
  if (ad_ == before) elapsed_ += std::clamp(seconds, 0.0, 1.0 / 3.0);
  if (ad_->kind() == eng::ads::AdKind::Rewarded && elapsed_ >= kRewardedLength) {
    sdk.finishShowing(true);
    // Forgotten so that the same Ad object, if shown again, counts as new and its first step adds
    // no time.
    ad_ = nullptr;
    elapsed_ = 0;
  }
}

std::optional<AdPanel> AdCountdown::panel(const eng::ads::Sdk& sdk) const {
  const eng::ads::Ad* now = sdk.showing();
  if (!now) return std::nullopt;
  // An advert run() has not met yet counts from zero, not from its predecessor's time.
  const double elapsed = now == ad_ ? elapsed_ : 0.0;
  AdPanel p;
  p.rewarded = now->kind() == eng::ads::AdKind::Rewarded;
  p.remaining = std::max(0.0, (p.rewarded ? kRewardedLength : kInterstitialLock) - elapsed);
  // At 1.2 s an interstitial has 1.8 s left and stays locked.
  p.closable = p.rewarded || elapsed >= kInterstitialLock;
  return p;
}

bool AdCountdown::close(eng::ads::Sdk& sdk) {
  auto p = panel(sdk);
  if (!p || !p->closable) return false;
  sdk.finishShowing(false);
  ad_ = nullptr;
  elapsed_ = 0;
  return true;
}

}  // namespace terminal
