#pragma once
// The house advert as the terminal plays it. An interstitial can be closed
// once it has shown for a few seconds; a rewarded advert earns its reward when
// it has run its length and can be closed at any time without it. The clock is
// the player's (real seconds), since game time stands still under an advert.

#include <optional>

#include "frontends/text/Compose.h"

namespace eng::ads {
class Ad;
class Sdk;
}  // namespace eng::ads

namespace terminal {

inline constexpr double kInterstitialLock = 3.0;  // seconds before an interstitial can be closed
inline constexpr double kRewardedLength = 5.0;    // seconds a rewarded advert plays to earn

class AdCountdown {
 public:
  // Runs the clock of the advert on screen by `seconds`; a rewarded advert
  // that has run its length closes as watched to the end.
  void run(eng::ads::Sdk& sdk, double seconds);
  // What to draw over the game; none while no advert shows.
  std::optional<AdPanel> panel(const eng::ads::Sdk& sdk) const;
  // The player closes the advert: only once it may be closed, never with the
  // reward. True when it closed.
  bool close(eng::ads::Sdk& sdk);

 private:
  void follow(const eng::ads::Sdk& sdk);

  const eng::ads::Ad* ad_ = nullptr;  // compared only, never used: the SDK owns it
  double elapsed_ = 0;
};

}  // namespace terminal
