#pragma once
// The house advert that covers the screen while the SDK shows an advert: its
// countdown, and when and how the player may close it. Every front end hands
// the player's input under an advert to it and draws what view() reports; none
// of them decides a rule of its own.
//
// The rules:
// - The countdown runs on the player's time, since game time stands still
//   under an advert. A new advert starts from 0 with the frame that first
//   shows it.
// - One step counts at most as much as a frame of game time does
//   (kMaxFrameSeconds): a stall, a dragged or minimised window or a
//   suspended terminal is not time the player spent watching, so it neither
//   earns a reward nor opens the close button.
// - An interstitial may be closed once it has run kCloseAfter seconds; it
//   never closes by itself.
// - A rewarded advert may be closed at any moment, but closed before it has
//   run kRewardAfter seconds it earns nothing; once it has, it earns the
//   reward and closes by itself.
// - The back key closes an advert wherever the close button would. While an
//   advert covers the screen, no tap or key reaches the game under it.
//
// Once a frame, on the main thread, before the engine's frame: run(); if it
// returned true, the frame's tap and keys go to tap(), back() or close()
// instead of the game; then draw view().

#include <memory>
#include <optional>

#include "engine/ads/Ads.h"
#include "engine/core/Types.h"

namespace eng::ads {

class HouseAdvert {
 public:
  static constexpr double kCloseAfter = 3.0;   // seconds before an interstitial may close
  static constexpr double kRewardAfter = 5.0;  // seconds a rewarded advert runs to earn

  // The close button, in the advert's own 1080x1920 frame (a front end that
  // draws on a grid of its own places its close box itself and calls close()).
  static constexpr Rect kCloseButton{910, 40, 140, 140};

  // What the advert on screen shows.
  struct View {
    AdKind kind = AdKind::Interstitial;
    double elapsed = 0;     // seconds counted on screen
    bool closable = false;  // the close button shows
    double progress = 0;    // 0..1 of the countdown: to the close button, or to the reward
    double remaining = 0;   // seconds left of that countdown; 0 once it has run
    int secondsLeft() const;  // `remaining` as the player reads it: whole seconds, rounded up
  };
  // What an advert of `kind` shows once it has run `elapsed` seconds.
  static View at(AdKind kind, double elapsed);

  // Runs the countdown of the advert on screen by `seconds` of the player's
  // time; a rewarded advert whose time has run earns and closes. True when an
  // advert covered the screen in this frame: the frame's input is the advert's.
  bool run(Sdk& sdk, double seconds);

  // The player's input under the advert. Each closes the advert only when it
  // may close (a rewarded one then earns nothing) and says whether it did.
  bool tap(Sdk& sdk, Vec2 point);  // a tap at `point` in the advert's frame: the close button
  bool back(Sdk& sdk);             // the back key
  bool close(Sdk& sdk);            // the close button, pressed by any other means

  // What to draw now; nullopt while no advert shows.
  std::optional<View> view(const Sdk& sdk) const;

 private:
  bool isShown(const Ad* ad) const;  // the advert whose time `elapsed_` counts
  void forget();

  // The advert being counted. Only its identity is kept: the SDK owns it, and
  // a new advert may be made where a closed one was freed.
  std::weak_ptr<const Ad> shown_;
  double elapsed_ = 0;
};

}  // namespace eng::ads
