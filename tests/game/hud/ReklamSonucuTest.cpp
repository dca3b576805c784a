// Gold in sight outside a level, and what became of a rewarded advert: the
// reward confirmed, an advert closed early, none loaded, a tap that waits for
// the advert still loading. Played in the market and in level play with the
// simulated network (loads take 1 s).
#include <gtest/gtest.h>

#include <string>

#include "tests/game/level/LevelPlay.h"
#include "tests/support/Snippet.h"

namespace {

struct Yer {
  int sahne;
  const char* buton;   // the rewarded advert's button
  const char* altin;   // the balance on screen
  const char* notlar;  // the notes' parent
};
constexpr Yer kMarket{6, "Canvas/Izle", "Canvas/Altin/Miktar", "Canvas/ReklamNotlari"};
constexpr Yer kSeviye{3, levelplay::kAltinAl, levelplay::kAltinText, "Canvas/ReklamNotlari"};
constexpr Yer kYerler[] = {kMarket, kSeviye};

TestGameOptions reklamsiz() {
  TestGameOptions o;
  o.adsFill = false;
  return o;
}

std::unique_ptr<TestGame> ac(const Yer& y, int dil = 2, TestGameOptions o = {}) {
  auto g = std::make_unique<TestGame>(o);
  g->store().write("dil", dil);
  g->store().write("level", 1);
  g->store().write("altin", 100);
  g->start();
  g->load(y.sahne);
  return g;
}

// Which note shows, "" for none.
std::string not_(TestGame& g, const Yer& y) {
  std::string shown;
  for (const char* n : {"Odul", "Kapandi", "Yok", "Yukleniyor"})
    if (g.shown(std::string(y.notlar) + "/" + n)) shown += n;
  return shown;
}

// Clicks played since the last call.
int tiklamalar(TestGame& g) {
  int n = 0;
  for (auto& p : g.audio().take())
    if (p.clip == "sounds/click.wav") ++n;
  return n;
}

TEST(ReklamSonucu, AWatchedAdvertIsConfirmedAndTheBalanceOnScreenGainsTwenty) {
  for (const Yer& y : kYerler) {
    auto g = ac(y);
    EXPECT_EQ(g->text(y.altin), "100");
    g->wait(1.0);
    g->tap(y.buton);
    ASSERT_NE(g->ads().showing(), nullptr);
    g->ads().finishShowing(true);
    g->frames(2);
    EXPECT_EQ(g->store().read("altin"), 120) << "scene " << y.sahne;
    EXPECT_EQ(g->text(y.altin), "120") << "scene " << y.sahne;
    EXPECT_EQ(not_(*g, y), "Odul") << "scene " << y.sahne;
    g->wait(2.0);
    EXPECT_EQ(not_(*g, y), "") << "the note stays 2 s, scene " << y.sahne;
  }
}

TEST(ReklamSonucu, AnAdvertClosedEarlyOrNoneLoadedIsSaidAndGrantsNothing) {
  for (const Yer& y : kYerler) {
    auto g = ac(y);
    g->wait(1.0);
    g->tap(y.buton);
    ASSERT_NE(g->ads().showing(), nullptr);
    EXPECT_EQ(not_(*g, y), "") << "the older note goes when an advert shows";
    g->ads().finishShowing(false);
    g->frames(2);
    EXPECT_EQ(not_(*g, y), "Kapandi") << "scene " << y.sahne;
    EXPECT_EQ(g->store().read("altin"), 100);
    EXPECT_EQ(g->text(y.altin), "100");
  }
  for (const Yer& y : kYerler) {
    auto bos = ac(y, 2, reklamsiz());
    bos->wait(2.0);
    bos->tap(y.buton);
    EXPECT_EQ(not_(*bos, y), "Yok") << "a load that failed, scene " << y.sahne;
  }
}

// In the first second of the shop or of a level the advert is still loading.
// A tap then is not refused: "Loading an advert…" shows until the load ends,
// and then the advert shows without another tap, or, when none could be
// loaded, "No advert available right now". A second tap while it waits
// changes nothing.
TEST(ReklamSonucu, ATapWhileTheAdvertLoadsWaitsForItUnderTheLoadingNote) {
  for (const Yer& y : kYerler) {
    for (const bool dolu : {true, false}) {
      SCOPED_TRACE(std::string("scene ") + std::to_string(y.sahne) + (dolu ? ", an advert loads" : ", no advert to load"));
      TestGameOptions o;
      o.adsFill = dolu;
      auto g = ac(y, 2, o);
      tiklamalar(*g);
      g->tap(y.buton);
      g->tap(y.buton);
      EXPECT_EQ(g->ads().showing(), nullptr);
      const std::string yukleniyor = std::string(y.notlar) + "/Yukleniyor";
      int kare = 0;
      for (; kare < 120 && !g->ads().showing() && not_(*g, y) != "Yok"; ++kare) {
        ASSERT_EQ(not_(*g, y), "Yukleniyor") << "frame " << kare;
        EXPECT_EQ(g->text(yukleniyor + "/Metin"), "Loading an advert…");
        g->frames(1);
      }
      ASSERT_LT(kare, 120) << "the load never ended";
      EXPECT_FALSE(g->shown(yukleniyor));
      if (!dolu) {
        EXPECT_EQ(not_(*g, y), "Yok");
        EXPECT_EQ(tiklamalar(*g), 0);
        continue;
      }
      ASSERT_NE(g->ads().showing(), nullptr);
      EXPECT_EQ(g->ads().showing()->kind(), eng::ads::AdKind::Rewarded);
      EXPECT_EQ(tiklamalar(*g), 1);
      g->ads().finishShowing(true);
      g->frames(2);
      EXPECT_EQ(g->store().read("altin"), 120);
      EXPECT_EQ(g->text(y.altin), "120");
      EXPECT_EQ(not_(*g, y), "Odul");
      g->wait(2.0);
      EXPECT_EQ(g->ads().showing(), nullptr) << "the second tap showed a second advert";
      EXPECT_EQ(g->store().read("altin"), 120);
    }
  }
}

// A player who tapped "+20 gold" while it loaded and played on until an
// interstitial came has moved on: after the interstitial, the rewarded
// advert does not follow straight away, and the loading note is gone.
TEST(ReklamSonucu, AWaitEndsQuietlyWhenAnotherAdvertComesFirst) {
  auto g = std::make_unique<TestGame>();
  g->store().write("dil", 2);
  g->store().write("level", 1);
  g->store().write("altin", 100);
  g->start();
  auto araya = g->ads().createInterstitial("test-interstitial");
  araya->load({});
  g->wait(1.0);
  ASSERT_TRUE(araya->isLoaded());
  g->load(kSeviye.sahne);
  g->tap(kSeviye.buton);
  ASSERT_EQ(not_(*g, kSeviye), "Yukleniyor");
  araya->show();
  ASSERT_EQ(g->ads().showing(), araya.get());
  g->frames(3);
  g->ads().finishShowing(true);
  for (int kare = 0; kare < 120; ++kare) {
    g->frames(1);
    ASSERT_EQ(g->ads().showing(), nullptr) << "an advert followed the interstitial, frame " << kare;
  }
  EXPECT_EQ(not_(*g, kSeviye), "");
  EXPECT_EQ(g->store().read("altin"), 100);
  g->tap(kSeviye.buton);
  ASSERT_NE(g->ads().showing(), nullptr) << "the advert loaded meanwhile is there for the next tap";
  EXPECT_EQ(g->ads().showing()->kind(), eng::ads::AdKind::Rewarded);
}

TEST(ReklamSonucu, ANewNoteStaysItsFullTimeAfterAnOlderOnesTimeRunsOut) {
  auto g = ac(kMarket, 2, reklamsiz());
  g->tap(kMarket.buton);
  g->wait(1.5);
  g->tap(kMarket.buton);  // a second note, 1.5 s into the first one's 2 s
  g->wait(1.0);
  EXPECT_EQ(not_(*g, kMarket), "Yok");
  g->wait(1.0);
  EXPECT_EQ(not_(*g, kMarket), "");
}

TEST(AltınSayacı, TheMenuShowsTheStoredBalanceInEveryLanguage) {
  for (int dil = 1; dil <= 4; ++dil) {
    TestGame g;
    g.store().write("dil", dil);
    g.store().write("altin", 345);
    g.start();
    EXPECT_EQ(g.text("Canvas/Altin/Miktar"), "345");
    EXPECT_TRUE(g.shown("Canvas/Altin/Para"));
  }
  TestGame ilk;  // a first launch: 100 gold, shown when the player comes back from the language choice
  ilk.start();
  ilk.frames(1);
  ilk.tap("Canvas/Languages/EN");
  ilk.frames(1);
  EXPECT_EQ(ilk.engine().sceneIndex(), 0);
  EXPECT_EQ(ilk.text("Canvas/Altin/Miktar"), "100");
}

// The label reads the store again only after a write the host's store has
// counted. A write from outside the game (the driver's `set` goes to the
// host's store) is one; a reward is another (tested above). Values at the
// edges of 32 bits, and one written twice.
TEST(AltınSayacı, TheBalanceOnScreenFollowsEveryWriteInTheNextFrame) {
  auto g = ac(kMarket);
  g->frames(3);
  for (int32_t v : {346, 346, 0, -5, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(v);
    g->store().write("altin", v);
    g->frames(1);
    EXPECT_EQ(g->text(kMarket.altin), std::to_string(v));
    g->store().write("dil", 2);  // a write of another key leaves the balance as it is
    g->frames(5);
    EXPECT_EQ(g->text(kMarket.altin), std::to_string(v));
  }
}

// A store that does not count its writes (an engine given one directly) is
// read in every frame, so a write straight into it shows all the same.
TEST(AltınSayacı, AStoreThatDoesNotCountIsReadEveryFrame) {
  SnippetGame s({R"({"name": "S", "objects": [
      {"name": "Miktar", "rect": [0, 0, 100, 100], "text": {"text": ""}, "components": [{"type": "AltınSayacı"}]}]})"});
  ASSERT_FALSE(s.store.writeCount());
  s.store.write("altin", 7);
  s.engine->start();
  EXPECT_EQ(s.engine->find("Miktar")->text()->text, "7");
  for (int32_t v : {8, 8, -1}) {
    s.store.write("altin", v);
    s.frames(1);
    EXPECT_EQ(s.engine->find("Miktar")->text()->text, std::to_string(v));
  }
}

}  // namespace
