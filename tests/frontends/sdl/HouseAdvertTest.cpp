// The house advert's rules, frame by frame on real seconds: when it may close,
// when a rewarded one earns, and that closing early earns nothing.

#if TRIVIA_TESTS_WINDOW
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "frontends/sdl/HouseAdvert.h"

namespace {

using eng::ads::AdKind;
using window::HouseAdvert;

// A step without an input, such as {3.0}, only lets time pass.
struct Step {
  double seconds;     // real time since the last frame
  enum { None, Close, Beside, Back } input = None;
};

struct Case {
  const char* name;
  AdKind kind;
  std::vector<Step> steps;  // the first frame shows the advert
  bool stillShowing;
  int earned;
};

// Owns the SDK and the advert, so each instance starts with no time run and no reward counted. The
// counter is atomic because it is raised from a notification callback.
struct Shown {
  eng::ads::Sdk sdk{std::make_unique<eng::ads::FixedNetwork>(true, 1.0)};
  std::shared_ptr<eng::ads::Ad> ad;
  std::atomic<int> earned{0};

  void show(AdKind kind) {
    if (kind == AdKind::Rewarded) {
      auto r = sdk.createRewarded("unit");
      r->onUserEarnedReward([this](eng::ads::Ad&, const eng::ads::Reward&) { ++earned; });
      ad = r;
    } else {
      ad = sdk.createInterstitial("unit");
    }
    ad->load(eng::ads::AdRequest::Builder().build());
    // Loading takes SDK time, so the clock has to be advanced before the advert counts as loaded
    // and can be shown.
    sdk.advance(1.0);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    ASSERT_EQ(sdk.showing(), ad.get());
  }
  // Turns a step into what update takes: a tap point for Close and Beside, a flag for Back. The
  // result tells whether the advert took the frame's input.
  bool frame(HouseAdvert& h, const Step& s) {
    const eng::Rect c = HouseAdvert::kCloseButton;
    std::optional<eng::Vec2> tap;
    if (s.input == Step::Close) tap = c.centre();
    // 40 units left of the button and 40 below it, so the point misses on both axes.
    if (s.input == Step::Beside) tap = eng::Vec2{c.x - 40, c.y + c.h + 40};
    return h.update(sdk, s.seconds, tap, s.input == Step::Back);
  }
};

TEST(HouseAdvert, ClosesAndEarnsByItsCountdown) {
  // The seconds of a case add up. In the first one the tap comes at 1.0 s and back at 2.9 s, both
  // short of 3 s, so the advert stays; two steps of 2.5 s reach the rewarded advert's 5 s exactly.
  const Case cases[] = {
      {"interstitial: the close button is not there before 3 s", AdKind::Interstitial,
       {{0}, {1.0, Step::Close}, {1.9, Step::Back}}, true, 0},
      {"interstitial: closes at 3 s", AdKind::Interstitial, {{0}, {3.0, Step::Close}}, false, 0},
      {"interstitial: a tap beside the button does not close it", AdKind::Interstitial,
       {{0}, {4.0, Step::Beside}}, true, 0},
      {"interstitial: back closes it once it may close", AdKind::Interstitial, {{0}, {3.0}, {0.02, Step::Back}},
       false, 0},
      {"interstitial: never closes by itself", AdKind::Interstitial, {{0}, {30.0}, {30.0}}, true, 0},
      {"rewarded: earns and closes when 5 s have run", AdKind::Rewarded, {{0}, {2.5}, {2.5}}, false, 1},
      {"rewarded: nothing before 5 s", AdKind::Rewarded, {{0}, {4.9}}, true, 0},
      {"rewarded: closed early earns nothing", AdKind::Rewarded, {{0}, {2.0, Step::Close}}, false, 0},
      {"rewarded: back closes it early without the reward", AdKind::Rewarded, {{0}, {0.5, Step::Back}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s;
    s.show(c.kind);
    HouseAdvert h;
    // This holds for the closing frame as well: the tap that closes the advert must not reach the
    // game beneath. Only the frame after it returns false.
    for (const Step& step : c.steps) EXPECT_TRUE(s.frame(h, step)) << "the advert's frame takes the input";
    // The reward arrives through a notification, so the count is final only after this wait.
    s.sdk.waitForNotifications();
    EXPECT_EQ(s.sdk.showing() != nullptr, c.stillShowing);
    EXPECT_EQ(s.earned.load(), c.earned);
    if (!c.stillShowing) {
      EXPECT_FALSE(s.frame(h, {0.02, Step::Close})) << "the game has its input back";
    }
  }
}

TEST(HouseAdvert, ViewCountsDownToTheCloseButton) {
  Shown s;
  s.show(AdKind::Interstitial);
  HouseAdvert h;
  // Asked before any frame has run, the view already has to exist, with no progress and no way to
  // close.
  auto v = h.view(s.sdk);
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->closable);
  EXPECT_DOUBLE_EQ(v->progress, 0.0);
  s.frame(h, {0});
  s.frame(h, {1.5});
  v = h.view(s.sdk);
  EXPECT_FALSE(v->closable);
  // 1.5 s of the 3 s countdown is exactly half; the next 1.5 s reach the limit, which itself
  // counts as closable.
  EXPECT_DOUBLE_EQ(v->progress, 0.5);
  s.frame(h, {1.5});
  EXPECT_TRUE(h.view(s.sdk)->closable);
}

TEST(HouseAdvert, TheNextAdvertStartsItsOwnCountdown) {
  Shown s;
  s.show(AdKind::Interstitial);
  HouseAdvert h;
  s.frame(h, {0});
  // The step's time is added before its tap is judged, so a single frame can both reach the limit
  // and close.
  s.frame(h, {3.5, Step::Close});
  ASSERT_EQ(s.sdk.showing(), nullptr);
  s.show(AdKind::Interstitial);  // shown in the very next frame, before the advert view saw the screen clear
  s.frame(h, {0.02});
  // The new advert has run for 1.02 s at most, so this tap must do nothing. With the earlier 3.5 s
  // carried over it would close.
  s.frame(h, {1.0, Step::Close});
  EXPECT_NE(s.sdk.showing(), nullptr) << "the new advert inherited the old one's time";
}

}  // namespace
#endif
