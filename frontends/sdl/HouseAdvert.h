#pragma once
// The advert on screen, as the window shows it: a full-window house advert for
// another game of ours, with a countdown that runs on real time while the game
// under it stands still.
//
// An interstitial can be closed once it has run kCloseAfter seconds. A rewarded
// advert can be closed at any moment; closed before kRewardAfter seconds it
// earns nothing, and when its time has run it earns the reward and closes
// itself. The back key closes an advert wherever the close button would.
// No SDL here: the rules are tested headless.

#include <optional>

#include "engine/ads/Ads.h"
#include "engine/core/Types.h"

namespace window {

// What the advert says, by the stored language code (1 tr, 2 en, 3 es, 4 fr;
// English while none is chosen).
struct AdvertWords {
  const char* tag;       // the "Ad" label in the corner
  const char* tagline;
  const char* play;      // the call to action
  const char* rewardIn;  // then the seconds left, then `unit`
  const char* unit;
  const char* earned;
};
const AdvertWords& advertWords(int dil);

inline constexpr const char* kAdvertTitle = "Agent Solitaire";
inline constexpr const char* kAdvertClose = "×";
struct AdvertCard {
  const char* rank;
  const char* suit;
  bool red;
};
inline constexpr AdvertCard kAdvertCards[] = {{"K", "♥", true}, {"A", "♠", false}, {"Q", "♦", true}};

class HouseAdvert {
 public:
  static constexpr double kCloseAfter = 3.0;
  static constexpr double kRewardAfter = 5.0;

  // The close button, in the advert's own 1080x1920 frame.
  static constexpr eng::Rect kCloseButton{910, 40, 140, 140};

  struct View {
    eng::ads::AdKind kind;
    double elapsed;  // real seconds on screen
    bool closable;   // the close button shows
    double progress; // 0..1 of the countdown (to closing, or to the reward)
  };

  // Once a frame, before the engine's frame. Runs the countdown by `seconds`
  // of real time and hands a tap (in the advert's frame) or the back key to the
  // advert. Returns true while an advert covers the screen: the input was the
  // advert's, not the game's.
  bool update(eng::ads::Sdk& sdk, double seconds, std::optional<eng::Vec2> tap, bool back);

  // What to draw now; nullopt when no advert shows.
  std::optional<View> view(const eng::ads::Sdk& sdk) const;

 private:
  const eng::ads::Ad* shown_ = nullptr;  // compared, never followed: the SDK owns it
  double elapsed_ = 0;
};

}  // namespace window
