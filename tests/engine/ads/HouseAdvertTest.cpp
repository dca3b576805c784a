// The house advert's rules, frame by frame on the player's time: when it may
// close, when a rewarded one earns, that closing early earns nothing, and that
// a stall is not time the player spent watching.

#include "engine/ads/HouseAdvert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using eng::ads::AdKind;
using eng::ads::HouseAdvert;

enum class Input { None, Close, Beside, Back };

// `frames` frames of `seconds` each, with `input` in the last of them.
struct Step {
  double seconds;
  int frames;
  Input input = Input::None;
};
// Time in quarter seconds, which add up exactly.
Step run(double seconds, Input input = Input::None) { return {0.25, static_cast<int>(seconds / 0.25), input}; }
// One frame that took this long: the machine or the window stalled.
Step stall(double seconds, Input input = Input::None) { return {seconds, 1, input}; }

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
    sdk.advance(1.0);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    ASSERT_EQ(sdk.showing(), ad.get());
  }
  // One frame as a front end runs it: the countdown, then the frame's input
  // to the advert. Returns whether the advert took the frame.
  bool frame(HouseAdvert& h, double seconds, Input input = Input::None) {
    if (!h.run(sdk, seconds)) return false;
    const eng::Rect c = HouseAdvert::kCloseButton;
    if (input == Input::Close) h.tap(sdk, c.centre());
    if (input == Input::Beside) h.tap(sdk, {c.x - 40, c.y + c.h + 40});
    if (input == Input::Back) h.back(sdk);
    return true;
  }
  void play(HouseAdvert& h, const Step& s) {
    for (int i = 0; i < s.frames; ++i)
      EXPECT_TRUE(frame(h, s.seconds, i + 1 == s.frames ? s.input : Input::None)) << "the advert takes the input";
  }
};

TEST(HouseAdvert, ClosesAndEarnsByItsCountdown) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    AdKind kind;
    std::vector<Step> steps;  // after the frame that first shows the advert
    bool stillShowing;
    int earned;
  };
  const Case cases[] = {
      {"interstitial: the close button is not there before 3 s", AdKind::Interstitial,
       {run(1.0, Input::Close), run(1.75, Input::Back)}, true, 0},
      {"interstitial: closes at 3 s", AdKind::Interstitial, {run(3.0, Input::Close)}, false, 0},
      {"interstitial: closes on the 180th frame of 1/60 s", AdKind::Interstitial,
       {{1.0 / 60, 180, Input::Close}}, false, 0},
      {"interstitial: a tap beside the button does not close it", AdKind::Interstitial,
       {run(4.0, Input::Beside)}, true, 0},
      {"interstitial: back closes it once it may close", AdKind::Interstitial, {run(3.0), run(0.25, Input::Back)},
       false, 0},
      {"interstitial: never closes by itself", AdKind::Interstitial, {run(60.0)}, true, 0},
      {"interstitial: a stall of 30 s counts as a third of a second", AdKind::Interstitial,
       {stall(30.0), run(2.5, Input::Close)}, true, 0},
      {"interstitial: ... and no less", AdKind::Interstitial, {stall(30.0), run(2.75, Input::Close)}, false, 0},
      {"interstitial: a step back in time counts as none", AdKind::Interstitial,
       {stall(-5.0), run(3.0, Input::Close)}, false, 0},
      {"interstitial: a step that is not a number does not stop its clock", AdKind::Interstitial,
       {stall(kNaN), run(3.0, Input::Close)}, false, 0},
      {"rewarded: earns and closes when 5 s have run", AdKind::Rewarded, {run(2.5), run(2.5)}, false, 1},
      {"rewarded: earns on the 300th frame of 1/60 s", AdKind::Rewarded, {{1.0 / 60, 300}}, false, 1},
      {"rewarded: nothing before 5 s", AdKind::Rewarded, {run(4.75)}, true, 0},
      {"rewarded: a stall earns nothing", AdKind::Rewarded, {stall(10.0), stall(kInf), run(4.25)}, true, 0},
      {"rewarded: closed early earns nothing", AdKind::Rewarded, {run(2.0, Input::Close)}, false, 0},
      {"rewarded: back closes it early without the reward", AdKind::Rewarded, {run(0.5, Input::Back)}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s;
    s.show(c.kind);
    HouseAdvert h;
    // The frame that first shows an advert starts its countdown from 0.
    EXPECT_TRUE(s.frame(h, 0.25));
    for (const Step& step : c.steps) s.play(h, step);
    s.sdk.waitForNotifications();
    EXPECT_EQ(s.sdk.showing() != nullptr, c.stillShowing);
    EXPECT_EQ(s.earned.load(), c.earned);
    if (!c.stillShowing) {
      EXPECT_FALSE(s.frame(h, 0.02, Input::Close)) << "the game has its input back";
      EXPECT_FALSE(h.view(s.sdk));
    }
  }
}

TEST(HouseAdvert, ViewCountsDownToTheCloseButtonAndTheReward) {
  struct Case {
    AdKind kind;
    double elapsed;
    bool closable;
    double progress;
    double remaining;
    int secondsLeft;
  };
  const Case cases[] = {
      {AdKind::Interstitial, 0.0, false, 0.0, 3.0, 3},
      {AdKind::Interstitial, 0.8, false, 0.8 / 3, 2.2, 3},
      {AdKind::Interstitial, 2.0, false, 2.0 / 3, 1.0, 1},
      {AdKind::Interstitial, 2.9999999999999942, true, 1.0, 0.0, 0},  // 180 frames of 1/60 s
      {AdKind::Interstitial, 45.0, true, 1.0, 0.0, 0},
      {AdKind::Rewarded, 0.0, true, 0.0, 5.0, 5},
      {AdKind::Rewarded, 0.5, true, 0.1, 4.5, 5},
      {AdKind::Rewarded, 4.01, true, 4.01 / 5, 0.99, 1},
      {AdKind::Rewarded, 5.0, true, 1.0, 0.0, 0},
      {AdKind::Rewarded, -1.0, true, 0.0, 5.0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << eng::ads::kindName(c.kind) << " at " << c.elapsed << " s");
    const HouseAdvert::View v = HouseAdvert::at(c.kind, c.elapsed);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.closable, c.closable);
    EXPECT_NEAR(v.progress, c.progress, 1e-12);
    EXPECT_NEAR(v.remaining, c.remaining, 1e-12);
    EXPECT_EQ(v.secondsLeft(), c.secondsLeft);
  }

  // What the advert on screen reports, as its frames run.
  Shown s;
  s.show(AdKind::Interstitial);
  HouseAdvert h;
  auto v = h.view(s.sdk);
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->closable);
  EXPECT_DOUBLE_EQ(v->progress, 0.0);
  s.frame(h, 0.25);
  s.play(h, run(1.5));
  v = h.view(s.sdk);
  EXPECT_FALSE(v->closable);
  EXPECT_DOUBLE_EQ(v->elapsed, 1.5);
  EXPECT_DOUBLE_EQ(v->progress, 0.5);
  EXPECT_EQ(v->secondsLeft(), 2);
  s.play(h, run(1.5));
  EXPECT_TRUE(h.view(s.sdk)->closable);
}

TEST(HouseAdvert, TheNextAdvertStartsItsOwnCountdown) {
  Shown s;
  s.show(AdKind::Interstitial);
  HouseAdvert h;
  s.frame(h, 0.25);
  s.play(h, run(3.5, Input::Close));
  ASSERT_EQ(s.sdk.showing(), nullptr);
  s.show(AdKind::Interstitial);  // shown in the very next frame, before the advert saw the screen clear
  EXPECT_FALSE(h.close(s.sdk)) << "the new advert inherited the old one's time";
  s.frame(h, 0.02);
  s.play(h, run(1.0, Input::Close));
  EXPECT_NE(s.sdk.showing(), nullptr) << "the new advert inherited the old one's time";

  // Closed by someone else, and dropped, the next one starts over too, even
  // where it is made in the place the old one was freed from.
  s.play(h, run(2.5));
  s.sdk.finishShowing(false);
  s.ad.reset();
  s.show(AdKind::Interstitial);
  s.frame(h, 0.25);
  EXPECT_DOUBLE_EQ(h.view(s.sdk)->elapsed, 0.0);
}

}  // namespace
