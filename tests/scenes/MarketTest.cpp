// The market scene: the rewarded advert for 20 gold, played through the real
// scene with the simulated advert network (loads take 1 s of game time).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/TestGame.h"

namespace {

constexpr const char* kIzle = "Canvas/Izle";

// The reward tests run with both ways the SDK delivers an earned reward.
constexpr eng::ads::Delivery kDeliveries[] = {eng::ads::Delivery::SdkThread, eng::ads::Delivery::FramePump};
const char* deliveryName(eng::ads::Delivery d) {
  return d == eng::ads::Delivery::SdkThread ? "on the SDK's thread" : "thread-free";
}
TestGameOptions withDelivery(eng::ads::Delivery d) {
  TestGameOptions o;
  o.adsDelivery = d;
  return o;
}

struct Market {
  explicit Market(int altin, TestGameOptions o = {}) : g(o) {
    g.store().write("dil", 2);
    if (altin >= 0) g.store().write("altin", altin);
    g.start();
    g.load(6);
  }
  int tiklamalar() {
    int n = 0;
    for (auto& p : g.audio().take())
      if (p.clip == "sounds/click.wav") ++n;
    return n;
  }
  // Everything the player can see: each object's path, whether it shows, its text.
  std::vector<std::string> ekran() {
    std::vector<std::string> out;
    g.engine().forEachObject([&](eng::Object& o) {
      out.push_back(o.path() + (o.activeInHierarchy() ? " shown " : " hidden ") + (o.text() ? o.text()->text : ""));
    });
    return out;
  }
  TestGame g;
};

TEST(MarketTest, ShowRequestWaitsForTheFirstLoadAndPlaysTheClickOnlyWhenShown) {
  Market m(100);
  m.tiklamalar();
  m.g.tap(kIzle);
  EXPECT_EQ(m.g.ads().showing(), nullptr);
  EXPECT_EQ(m.tiklamalar(), 0);
  m.g.wait(1.0);
  m.g.tap(kIzle);
  ASSERT_NE(m.g.ads().showing(), nullptr);
  EXPECT_EQ(m.g.ads().showing()->kind(), eng::ads::AdKind::Rewarded);
  EXPECT_EQ(m.tiklamalar(), 1);
  EXPECT_EQ(m.g.store().read("altin"), 100);  // nothing before it is earned
}

// A player who taps again and again while the advert loads: the tap that
// finds it loaded shows it, and the tap that waited asks for nothing more.
TEST(MarketTest, TapsUntilTheAdvertShowsShowItOnceAndEarnOneReward) {
  Market m(100);
  int kare = 0;
  for (; kare < 120 && !m.g.ads().showing(); ++kare) m.g.tap(kIzle);
  ASSERT_LT(kare, 120) << "no advert showed";
  EXPECT_FALSE(m.g.shown("Canvas/ReklamNotlari/Yukleniyor"));
  m.g.ads().finishShowing(true);
  m.g.wait(3.0);  // the next advert loads meanwhile
  EXPECT_EQ(m.g.ads().showing(), nullptr) << "a second advert showed without a tap";
  EXPECT_EQ(m.g.store().read("altin"), 120);
}

TEST(MarketTest, TwoShowRequestsInQuickSuccessionShowOneAdvert) {
  Market m(0);
  m.g.wait(1.0);
  m.g.tap(kIzle);
  ASSERT_NE(m.g.ads().showing(), nullptr);
  m.g.ads().finishShowing(false);
  m.g.frames(1);
  m.tiklamalar();
  m.g.tap(kIzle);  // the next advert is still loading
  EXPECT_EQ(m.g.ads().showing(), nullptr);
  EXPECT_EQ(m.tiklamalar(), 0);
  m.g.wait(1.0);
  m.g.tap(kIzle);
  EXPECT_NE(m.g.ads().showing(), nullptr);
}

TEST(MarketTest, WatchedToTheEndAddsTwentyToTheStoredGold) {
  struct Case {
    const char* name;
    int altin;  // -1: never stored
    eng::ads::Reward reward;
    int want;
  };
  const Case cases[] = {
      {"no gold stored", -1, {"gold", 20}, 20},
      {"100 stored", 100, {"gold", 20}, 120},
      {"the reward record is not read", 100, {"coins", 500}, 120},
      {"the balance saturates", INT32_MAX - 3, {"gold", 20}, INT32_MAX},
  };
  for (auto delivery : kDeliveries) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(deliveryName(delivery));
      Market m(c.altin, withDelivery(delivery));
      m.g.ads().reward = c.reward;
      m.g.wait(1.0);
      const auto once = m.ekran();
      m.g.tap(kIzle);
      ASSERT_NE(m.g.ads().showing(), nullptr);
      m.g.ads().finishShowing(true);
      m.g.frames(1);
      EXPECT_EQ(m.g.store().read("altin"), c.want);
      EXPECT_EQ(m.ekran(), once);  // no balance shown, nothing on screen changes
      m.g.frames(60);
      EXPECT_EQ(m.g.store().read("altin"), c.want);  // granted once
    }
  }
}

TEST(MarketTest, ClosedEarlyGrantsNothing) {
  Market m(100);
  m.g.wait(1.0);
  m.g.tap(kIzle);
  ASSERT_NE(m.g.ads().showing(), nullptr);
  m.g.ads().finishShowing(false);
  m.g.frames(60);
  EXPECT_EQ(m.g.store().read("altin"), 100);
}

TEST(MarketTest, AfterAFailedLoadSilentUntilTheSceneIsLoadedAgain) {
  TestGameOptions yok;
  yok.adsFill = false;
  Market m(100, yok);
  m.g.wait(2.0);
  m.tiklamalar();
  for (int i = 0; i < 3; ++i) {
    m.g.tap(kIzle);
    m.g.wait(1.0);
  }
  EXPECT_EQ(m.g.ads().showing(), nullptr);
  EXPECT_EQ(m.tiklamalar(), 0);
  auto rewarded = [&] {
    std::vector<std::string> out;
    for (auto& ad : m.g.ads().alive())
      if (ad->kind() == eng::ads::AdKind::Rewarded) out.push_back(eng::ads::stateName(ad->state()));
    return out;
  };
  EXPECT_EQ(rewarded(), std::vector<std::string>{"failed"});  // no retry
  m.g.load(6);
  EXPECT_EQ(rewarded(), std::vector<std::string>{"loading"});  // a new load, the old advert dropped
  EXPECT_EQ(m.g.store().read("altin"), 100);
}

TEST(MarketTest, RewardFromTheSdkThreadIsHandledOnTheMainThread) {
  // The SDK raises the notification on its own thread. The grant must wait for
  // the main thread's next frame; touching the store from the SDK's thread
  // would also be a data race (this test runs under ThreadSanitizer).
  // Thread-free, the pump delivers it, and the grant still waits for the frame.
  for (auto delivery : kDeliveries) {
    SCOPED_TRACE(deliveryName(delivery));
    Market m(100, withDelivery(delivery));
    m.g.wait(1.0);
    m.g.tap(kIzle);
    ASSERT_NE(m.g.ads().showing(), nullptr);
    m.g.ads().finishShowing(true);
    m.g.ads().waitForNotifications();  // the handler has run, on its thread or in the pump
    EXPECT_EQ(m.g.store().read("altin"), 100);
    m.g.frames(1);
    EXPECT_EQ(m.g.store().read("altin"), 120);
  }
}

TEST(MarketTest, ButtonsCaptionsAndBackToTheMenu) {
  struct Case {
    int dil;
    const char* caption;
  };
  for (const Case c : {Case{1, "Reklam izle: +20 altın"}, Case{2, "Watch an advert: +20 gold"},
                       Case{3, "Mira un anuncio: +20 de oro"}, Case{4, "Regarde une pub : +20 or"}}) {
    SCOPED_TRACE(c.caption);
    TestGame g;
    g.store().write("dil", c.dil);
    g.start();
    g.load(6);
    EXPECT_EQ(g.engine().sceneName(), "Market");
    EXPECT_EQ(g.text(std::string(kIzle) + "/Label"), c.caption);
    g.tap("Canvas/Menu");
    EXPECT_EQ(g.engine().sceneIndex(), 0);
    g.load(6);
    g.back();
    EXPECT_EQ(g.engine().sceneIndex(), 0);
  }
}

}  // namespace
