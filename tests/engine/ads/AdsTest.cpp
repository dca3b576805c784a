#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/Ads.h"

namespace {

using namespace eng::ads;

std::unique_ptr<Network> network(bool fill = true, double latency = 1.0) {
  return std::make_unique<FixedNetwork>(fill, latency);
}

// Every test runs with both ways of delivering the earned reward: on the SDK's
// own thread, and thread-free through the notification pump.
class AdsTest : public testing::TestWithParam<Delivery> {
 protected:
  bool ownThread() const { return GetParam() == Delivery::SdkThread; }
};

// What the driver's `ads` command prints.
std::vector<std::string> described(const Sdk& sdk) {
  // The order is the one alive() gives, and callers compare the whole list, so a change of that
  // order fails them even when the states are right.
  std::vector<std::string> out;
  for (const auto& ad : sdk.alive()) out.push_back(std::string(kindName(ad->kind())) + " " + stateName(ad->state()));
  return out;
}

// Loads and shows a rewarded advert.
std::shared_ptr<RewardedAd> showRewarded(Sdk& sdk, RewardedAd::RewardHandler handler) {
  // The single advance of 1.0 s matches the default latency of network(), so this helper needs an
  // Sdk whose network fills within one second. With a slower or empty network the show() is
  // ignored and the check on showing() fails.
  auto ad = sdk.createRewarded("unit-rewarded");
  if (handler) ad->onUserEarnedReward(std::move(handler));
  ad->load(AdRequest::Builder().build());
  sdk.advance(1.0);
  ad->show();
  EXPECT_EQ(sdk.showing(), ad.get());
  return ad;
}

TEST_P(AdsTest, LoadEndsOnceTheNetworkLatencyHasPassed) {
  struct Case {
    bool fill;
    double latency;
    double step;
    int stepsBefore;  // advances that stay short of the latency
    AdState outcome;
  };
  // Each stepsBefore is the last count still short of the latency: 7 advances of 0.25 s make 1.75
  // s, and the eighth reaches 2.0 s. Ten additions of 0.1 in double come to just under 1.0, yet
  // the first row expects Loaded on the tenth advance, so the clock has to tolerate rounding.
  const std::vector<Case> cases = {
      {true, 1.0, 0.1, 9, AdState::Loaded},
      {true, 1.0, 0.5, 1, AdState::Loaded},
      {false, 2.0, 0.25, 7, AdState::Failed},
      {true, 0.0, 0.0, 0, AdState::Loaded},  // even at once, only on the next advance
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fill << " latency " << c.latency << " step " << c.step);
    Sdk sdk(network(c.fill, c.latency), GetParam());
    auto ad = sdk.createInterstitial("unit-interstitial");
    EXPECT_EQ(ad->state(), AdState::Created);
    ad->load(AdRequest::Builder().build());
    // Runs stepsBefore + 1 times and checks before it advances, so the last pass still sees
    // Loading and its advance is the one that ends the load. With stepsBefore 0, the state is
    // checked once straight after load().
    for (int i = 0; i <= c.stepsBefore; ++i) {
      EXPECT_EQ(ad->state(), AdState::Loading) << "after " << i << " advances";
      EXPECT_FALSE(ad->isLoaded());
      sdk.advance(c.step);
    }
    EXPECT_EQ(ad->state(), c.outcome);
    EXPECT_EQ(ad->isLoaded(), c.outcome == AdState::Loaded);
    sdk.advance(100);
    EXPECT_EQ(ad->state(), c.outcome);  // a failed load stays failed
    ad->show();
    EXPECT_EQ(sdk.showing() != nullptr, c.outcome == AdState::Loaded);
  }
}

// Loads under way at once, started at different times: each ends on the
// advance that reaches its own time, whatever the others do meanwhile (one
// ends first, one is dropped by the game while loading, one fails and is
// loaded again).
TEST_P(AdsTest, LoadsUnderWayTogetherEachEndAtTheirOwnTime) {
  Sdk sdk(network(true, 1.0), GetParam());
  // Each Sdk has its own clock and its own network, so a filling and a failing network can run
  // side by side as long as both are advanced by the same step.
  Sdk none(network(false, 0.75), GetParam());
  auto first = sdk.createInterstitial("unit-a");
  auto dropped = sdk.createInterstitial("unit-b");
  auto failed = none.createRewarded("unit-c");
  first->load(AdRequest::Builder().build());
  dropped->load(AdRequest::Builder().build());
  failed->load(AdRequest::Builder().build());
  std::shared_ptr<RewardedAd> second;
  std::vector<std::string> seen;
  // 0.25 s a step: the first is due at 1.0 s, the second (started at 0.5 s)
  // at 1.5 s; the failed one fails at 0.75 s, is loaded again at 1.0 s and
  // fails again at 1.75 s.
  for (int step = 1; step <= 8; ++step) {
    // These changes come before the advance of their step, so step 3 acts at 0.5 s and step 5 at
    // 1.0 s. The advert loaded in step 3 is therefore due in step 6, when four more advances have
    // passed.
    if (step == 3) {
      second = sdk.createRewarded("unit-d");
      second->load(AdRequest::Builder().build());
      dropped.reset();
    }
    if (step == 5) failed->load(AdRequest::Builder().build());
    sdk.advance(0.25);
    none.advance(0.25);
    std::string now = std::to_string(step) + ":";
    // The adverts of the filling Sdk are listed first, so the failing one stays last in every line
    // although it was created before the advert of step 3.
    for (const auto& d : described(sdk)) now += " " + d;
    for (const auto& d : described(none)) now += " " + d;
    seen.push_back(now);
  }
  const std::vector<std::string> want = {
      "1: interstitial loading interstitial loading rewarded loading",
      "2: interstitial loading interstitial loading rewarded loading",
      "3: interstitial loading rewarded loading rewarded failed",
      "4: interstitial loaded rewarded loading rewarded failed",
      "5: interstitial loaded rewarded loading rewarded loading",
      "6: interstitial loaded rewarded loaded rewarded loading",
      "7: interstitial loaded rewarded loaded rewarded failed",
      "8: interstitial loaded rewarded loaded rewarded failed",
  };
  EXPECT_EQ(seen, want);
}

TEST_P(AdsTest, ShowIsIgnoredUnlessLoadedAndNothingElseShows) {
  Sdk sdk(network(), GetParam());
  auto first = sdk.createInterstitial("unit-interstitial");
  first->show();
  EXPECT_EQ(first->state(), AdState::Created);
  first->load(AdRequest::Builder().build());
  first->show();
  EXPECT_EQ(first->state(), AdState::Loading);
  EXPECT_EQ(sdk.showing(), nullptr);

  sdk.advance(1.0);
  first->show();
  EXPECT_EQ(first->state(), AdState::Showing);
  EXPECT_FALSE(first->isLoaded());
  EXPECT_EQ(sdk.showing(), first.get());

  // The game loads the next advert while the first is on screen.
  auto second = sdk.createInterstitial("unit-interstitial");
  second->load(AdRequest::Builder().build());
  sdk.advance(1.0);
  EXPECT_TRUE(second->isLoaded());
  // Refused because the first advert holds the screen. The refusal must leave the second one
  // Loaded, as the same load is shown further down once the screen is free.
  second->show();
  EXPECT_EQ(second->state(), AdState::Loaded);
  EXPECT_EQ(sdk.showing(), first.get());

  sdk.finishShowing(false);
  EXPECT_EQ(first->state(), AdState::Closed);
  EXPECT_EQ(sdk.showing(), nullptr);
  // A closed advert cannot be shown again; another show needs another load.
  first->show();
  EXPECT_EQ(sdk.showing(), nullptr);
  second->show();
  EXPECT_EQ(sdk.showing(), second.get());
}

TEST_P(AdsTest, ShownAdvertLivesUntilFinishedThoughTheGameDropsIt) {
  for (bool rewarded : {false, true}) {
    SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
    Sdk sdk(network(), GetParam());
    std::shared_ptr<Ad> ad;
    if (rewarded) {
      ad = showRewarded(sdk, [](Ad&, const Reward&) {});
    } else {
      ad = sdk.createInterstitial("unit-interstitial");
      ad->load(AdRequest::Builder().build());
      sdk.advance(1.0);
      ad->show();
    }
    // A weak pointer watches the advert without keeping it alive, so after the reset only the Sdk
    // can be what holds it.
    std::weak_ptr<Ad> watch = ad;
    ad.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(sdk.showing(), watch.lock().get());
    EXPECT_EQ(described(sdk).size(), 1u);

    sdk.finishShowing(true);
    // The wait comes before the expiry check because a rewarded advert watched to the end still
    // has a handler to run, and that handler is passed the advert by reference.
    sdk.waitForNotifications();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(sdk.showing(), nullptr);
    EXPECT_TRUE(sdk.alive().empty());
  }
}

TEST_P(AdsTest, RewardWatchedToTheEndReachesEveryHandlerOnItsDeliveryThread) {
  // Plain fields, written by the SDK's thread and read after
  // waitForNotifications(): ThreadSanitizer checks that the wait orders them.
  // Thread-free, the same handlers run on this thread, in the pump.
  struct Call {
    std::thread::id thread;
    const Ad* sender;
    std::string type;
    double amount;
  };
  // Declared before the Sdk and so destroyed after it: the Sdk's destructor may still run
  // handlers, and they write to these vectors.
  std::vector<Call> first, second;
  Sdk sdk(network(), GetParam());
  sdk.reward = {"coins", 5};
  for (int round = 1; round <= 2; ++round) {
    auto ad = showRewarded(sdk, [&first](Ad& sender, const Reward& reward) {
      first.push_back({std::this_thread::get_id(), &sender, reward.type, reward.amount});
    });
    // This handler is added while the advert is already on screen; it must still be called, as the
    // reward is earned only at finishShowing().
    ad->onUserEarnedReward([&second](Ad& sender, const Reward&) {
      second.push_back({std::this_thread::get_id(), &sender, {}, 0});
    });
    sdk.finishShowing(true);
    // The sizes may be read here only in the thread-free mode. With the SDK's own thread a handler
    // could be writing to the vector at this moment, which would be a data race.
    if (!ownThread()) {
      EXPECT_EQ(first.size(), static_cast<std::size_t>(round - 1)) << "delivered inside finishShowing()";
      sdk.advance(1.0);  // the network's clock alone delivers nothing
      EXPECT_EQ(first.size(), static_cast<std::size_t>(round - 1));
    }
    sdk.waitForNotifications();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(round));
    ASSERT_EQ(second.size(), static_cast<std::size_t>(round));
    // Both sides are booleans: the handler's thread differs from this one exactly when the SDK
    // delivers on its own thread.
    EXPECT_EQ(first.back().thread != std::this_thread::get_id(), ownThread());
    EXPECT_EQ(second.back().thread != std::this_thread::get_id(), ownThread());
    EXPECT_EQ(first.back().sender, ad.get());
    EXPECT_EQ(second.back().sender, ad.get());
    EXPECT_EQ(first.back().type, "coins");
    EXPECT_EQ(first.back().amount, 5);
    EXPECT_EQ(ad->state(), AdState::Closed);
  }
  // A second wait with nothing pending must not deliver the same reward again.
  sdk.waitForNotifications();
  EXPECT_EQ(first.size(), 2u);
}

TEST_P(AdsTest, NoRewardUnlessARewardedAdvertIsWatchedToTheEnd) {
  int calls = 0;
  Sdk sdk(network(), GetParam());
  auto ad = showRewarded(sdk, [&calls](Ad&, const Reward&) { ++calls; });
  sdk.finishShowing(false);
  sdk.finishShowing(true);  // nothing on screen any more
  auto interstitial = sdk.createInterstitial("unit-interstitial");
  interstitial->load(AdRequest::Builder().build());
  sdk.advance(1.0);
  interstitial->show();
  // An interstitial finished with true still earns nothing, and it must not set off the handler of
  // the rewarded advert shown before it.
  sdk.finishShowing(true);
  sdk.waitForNotifications();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ad->state(), AdState::Closed);
  EXPECT_EQ(interstitial->state(), AdState::Closed);
}

TEST_P(AdsTest, DestroyingTheSdkDeliversPendingRewards) {
  int calls = 0;
  {
    Sdk sdk(network(), GetParam());
    // The returned pointer is discarded and nothing waits for notifications, so the Sdk's
    // destructor alone has to run the handler, in the pump mode too.
    showRewarded(sdk, [&calls](Ad&, const Reward&) { ++calls; });
    sdk.finishShowing(true);
  }
  EXPECT_EQ(calls, 1);
}

TEST_P(AdsTest, AliveListsHeldAdvertsOldestFirst) {
  Sdk sdk(network(), GetParam());
  auto a = sdk.createInterstitial("unit-interstitial");
  auto b = sdk.createRewarded("unit-rewarded");
  auto c = sdk.createInterstitial("unit-interstitial");
  a->load(AdRequest::Builder().build());
  b->load(AdRequest::Builder().build());
  EXPECT_EQ(described(sdk),
            (std::vector<std::string>{"interstitial loading", "rewarded loading", "interstitial created"}));

  b.reset();  // dropped while it loads: it just disappears
  sdk.advance(1.0);
  EXPECT_EQ(described(sdk), (std::vector<std::string>{"interstitial loaded", "interstitial created"}));

  auto d = sdk.createRewarded("unit-rewarded");
  a->show();
  // The shown advert keeps its place at the head of the list though the test no longer holds it;
  // finishing it then removes it. The rewarded advert further down is still held, so it stays
  // listed as closed.
  a.reset();
  EXPECT_EQ(described(sdk),
            (std::vector<std::string>{"interstitial showing", "interstitial created", "rewarded created"}));
  sdk.finishShowing(false);
  EXPECT_EQ(described(sdk), (std::vector<std::string>{"interstitial created", "rewarded created"}));

  d->load(AdRequest::Builder().build());
  sdk.advance(1.0);
  d->show();
  sdk.finishShowing(false);
  EXPECT_EQ(described(sdk), (std::vector<std::string>{"interstitial created", "rewarded closed"}));

  Sdk noFill(network(false, 0.5), GetParam());
  auto e = noFill.createInterstitial("unit-interstitial");
  e->load(AdRequest::Builder().build());
  noFill.advance(0.5);
  EXPECT_EQ(described(noFill), std::vector<std::string>{"interstitial failed"});
}

// The lambda gives the two runs readable names in place of the indices 0 and 1. GoogleTest accepts
// only letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Delivery, AdsTest, testing::Values(Delivery::SdkThread, Delivery::FramePump),
                         [](const testing::TestParamInfo<Delivery>& info) {
                           return info.param == Delivery::SdkThread ? "SdkThread" : "FramePump";
                         });

}  // namespace
