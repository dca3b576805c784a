/*
 * Runs the countdown of the advert the SDK is showing and tells the SDK how it ended. update()
 * moves the clock and finishes the advert; view() reads the same clock through the same viewOf(),
 * so the button is drawn exactly when it works.
 */
#include "frontends/sdl/HouseAdvert.h"

#include <algorithm>

namespace window {

const AdvertWords& advertWords(int dil) {
  static const AdvertWords words[] = {
      {"Reklam", "Mağazada ücretsiz", "Hemen oyna", "Ödüle ", " sn kaldı", "Ödül kazanıldı"},
      {"Ad", "Free on the store", "Play now", "Reward in ", " s", "Reward earned"},
      {"Anuncio", "Gratis en la tienda", "Juega ya", "Premio en ", " s", "Premio conseguido"},
      {"Pub", "Gratuit sur le store", "Jouer", "Récompense dans ", " s", "Récompense obtenue"},
  };
  // Codes 1 to 4 map to rows 0 to 3; any other code takes row 1, English.
  return words[dil >= 1 && dil <= 4 ? dil - 1 : 1];
}

namespace {
HouseAdvert::View viewOf(eng::ads::AdKind kind, double elapsed) {
  const bool rewarded = kind == eng::ads::AdKind::Rewarded;
  const double length = rewarded ? HouseAdvert::kRewardAfter : HouseAdvert::kCloseAfter;
  // At 1.5 s an interstitial is at 0.5 and not closable.
  return {kind, elapsed, rewarded || elapsed >= HouseAdvert::kCloseAfter, std::clamp(elapsed / length, 0.0, 1.0)};
}
}  // namespace

bool HouseAdvert::update(eng::ads::Sdk& sdk, double seconds, std::optional<eng::Vec2> tap, bool back) {
  const eng::ads::Ad* ad = sdk.showing();
  if (!ad) {
    shown_ = nullptr;
    return false;
  }
  if (ad != shown_) {
    // A new advert starts its countdown with the frame that first shows it.
    shown_ = ad;
    elapsed_ = 0;
  } else {
    elapsed_ += std::max(0.0, seconds);
  }
  const View v = viewOf(ad->kind(), elapsed_);
  const bool rewarded = ad->kind() == eng::ads::AdKind::Rewarded;
  // Tested before the close, so a tap in the frame that reaches 5 s still earns the reward.
  if (rewarded && elapsed_ >= kRewardAfter) {
    sdk.finishShowing(true);
    shown_ = nullptr;
  } else if (v.closable && (back || (tap && kCloseButton.contains(*tap)))) {
    sdk.finishShowing(false);
    shown_ = nullptr;
  }
  // True even when the advert has just closed, so the closing tap does not reach the game.
  return true;
}

std::optional<HouseAdvert::View> HouseAdvert::view(const eng::ads::Sdk& sdk) const {
  const eng::ads::Ad* ad = sdk.showing();
  if (!ad) return std::nullopt;
  return viewOf(ad->kind(), ad == shown_ ? elapsed_ : 0.0);
}

}  // namespace window
