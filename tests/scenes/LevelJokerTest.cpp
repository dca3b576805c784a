// The two jokers, the not-enough-gold notice and the rewarded gold of a level
// game, played through the real level play scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneFile.h"
#include "game/data/Banka.h"
#include "game/level/CevapBtn.h"
#include "tests/game/level/LevelPlay.h"

namespace {

using namespace levelplay;

std::string etiket(TestGame& g, const std::string& harf) { return g.text(cevapYolu(harf) + "/Label"); }
bool tiklanir(TestGame& g, const std::string& yol) { return g.at(yol).button()->interactable; }

TEST(LevelJokerTest, RemovalJokerNeedsTwentyFiveGold) {
  struct Case {
    int altin;
    bool izin;
  };
  for (const Case c : {Case{24, false}, Case{25, true}, Case{90, true}}) {
    SCOPED_TRACE("balance " + std::to_string(c.altin));
    auto g = oyun({.altin = c.altin});
    const std::string dogru = dogruHarf(*g);
    const auto secenekler = secenekleriBol(alan<Liste>(*g, "cevaplar").at(static_cast<std::size_t>(sayi(*g, "kacinciSoru"))));
    tiklamalar(*g);
    g->tap(kEle);
    EXPECT_EQ(tiklamalar(*g), 1);
    EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 0);
    EXPECT_TRUE(alan<bool>(*g, "devam"));
    if (!c.izin) {
      EXPECT_TRUE(g->shown(kYetersiz));
      EXPECT_EQ(g->store().read("altin"), c.altin);
      EXPECT_EQ(g->text(kAltinText), std::to_string(c.altin));
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(etiket(*g, kHarfler[k]), secenekler[k]);
        EXPECT_TRUE(tiklanir(*g, cevapYolu(kHarfler[k])));
      }
      EXPECT_TRUE(tiklanir(*g, kEle));
      continue;
    }
    EXPECT_FALSE(g->shown(kYetersiz));
    EXPECT_EQ(g->store().read("altin"), c.altin - 25);
    EXPECT_EQ(sayi(*g, "altinSayisi"), c.altin - 25);
    EXPECT_EQ(g->text(kAltinText), std::to_string(c.altin - 25));
    // The correct option and exactly one wrong one keep their labels and take
    // answers; the other two are blank and take none.
    int kalanYanlis = 0;
    for (int k = 0; k < 4; ++k) {
      const std::string& h = kHarfler[k];
      const bool kaldi = !etiket(*g, h).empty();
      EXPECT_EQ(tiklanir(*g, cevapYolu(h)), kaldi) << h;
      if (kaldi) {
        EXPECT_EQ(etiket(*g, h), secenekler[k]) << h;
      }
      if (h == dogru) EXPECT_TRUE(kaldi);
      else if (kaldi) ++kalanYanlis;
    }
    EXPECT_EQ(kalanYanlis, 1);
    EXPECT_FALSE(tiklanir(*g, kEle));
    // A blank option takes no answer, whoever delivers the tap.
    for (auto& h : kHarfler) {
      if (!etiket(*g, h).empty()) continue;
      g->tap(cevapYolu(h));
      g->at(cevapYolu(h)).component<CevapBtn>()->tapped();
    }
    EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 0);
    EXPECT_TRUE(alan<bool>(*g, "devam"));
  }
}

TEST(LevelJokerTest, RemovalBetweenAnswerAndPanelStillPaysAndTheNextQuestionRestoresAll) {
  for (bool once : {true, false}) {
    SCOPED_TRACE(once ? "used before the answer" : "used between the answer and its panel");
    auto g = oyun({.altin = 100});
    if (once) g->tap(kEle);
    cevapla(*g, true);
    if (!once) {
      g->tap(kEle);
      int bos = 0;
      for (auto& h : kHarfler) bos += etiket(*g, h).empty();
      EXPECT_EQ(bos, 2);
      EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 1);  // it counts no answer
    }
    EXPECT_EQ(g->store().read("altin"), 77);
    g->wait(0.5);
    ASSERT_TRUE(g->shown(kDogruPanel));
    const auto secenekler = secenekleriBol(alan<Liste>(*g, "cevaplar").at(static_cast<std::size_t>(sayi(*g, "kacinciSoru"))));
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(etiket(*g, kHarfler[k]), secenekler[k]);
      EXPECT_TRUE(tiklanir(*g, cevapYolu(kHarfler[k])));
      EXPECT_EQ(resim(*g, cevapYolu(kHarfler[k])).color, kNormalRenk);
    }
    EXPECT_TRUE(tiklanir(*g, kEle));
    g->tap(std::string(kDogruPanel) + "/Devam");
    g->tap(kEle);  // open again for the new question
    EXPECT_EQ(g->store().read("altin"), 52);
  }
}

// The store of a game, recording every write.
class KayitliDepo final : public eng::Store {
 public:
  int32_t read(std::string_view key) override { return ic_.read(key); }
  void write(std::string_view key, int32_t value) override {
    yazilanlar.emplace_back(std::string(key), value);
    ic_.write(key, value);
  }
  std::vector<int32_t> yazilan(const std::string& key) const {
    std::vector<int32_t> out;
    for (auto& [k, v] : yazilanlar)
      if (k == key) out.push_back(v);
    return out;
  }
  std::vector<std::pair<std::string, int32_t>> yazilanlar;

 private:
  eng::MemoryStore ic_;
};

TEST(LevelJokerTest, SkipJokerNeedsFiftyGoldAndStoresBothChanges) {
  struct Case {
    int altin;
    bool izin;
    std::vector<int32_t> wantWrites;
  };
  for (const Case& c : {Case{49, false, {}}, Case{50, true, {0, 2}}, Case{131, true, {81, 83}}}) {
    SCOPED_TRACE("balance " + std::to_string(c.altin));
    KayitliDepo depo;
    eng::Log log{false};
    eng::Random random{1};
    eng::Audio audio;
    eng::ads::Sdk ads{std::make_unique<eng::ads::FixedNetwork>(true, 1.0)};
    eng::Platform platform;
    eng::PlayerLanguage language;
    std::string error;
    auto scenes = eng::loadSceneTable(std::string(TRIVIA_CONTENT_DIR) + "/scenes", eng::registry(), error);
    ASSERT_TRUE(scenes) << error;
    eng::Engine engine({&depo, &random, &log, &audio, &ads, &platform, &language}, std::move(*scenes));
    depo.write("dil", 2);
    depo.write("level", 1);
    depo.write("altin", c.altin);
    engine.start();
    engine.requestScene(3);
    engine.frame(TestGame::kFrame);
    depo.yazilanlar.clear();
    log.take();
    audio.take();

    engine.frame(TestGame::kFrame, {engine.find(kPas)->canvasRect().centre(), false});
    EXPECT_EQ(depo.yazilan("altin"), c.wantWrites);
    EXPECT_EQ(audio.take().size(), 1u);  // the click, allowed or refused
    EXPECT_EQ(engine.find(kYetersiz)->activeSelf(), !c.izin);
    auto* sk = engine.find("Canvas/Oyun")->component<SoruKontrol>();
    auto sayisi = [&](const char* ad) { return testsupport::field<int32_t>(*sk, ad); };
    EXPECT_EQ(sayisi("kacSoruSorduk"), c.izin ? 1 : 0);
    EXPECT_EQ(sayisi("skor"), c.izin ? 1 : 0);
    EXPECT_EQ(testsupport::field<bool>(*sk, "devam"), !c.izin);
    EXPECT_EQ(depo.yazilan("skor1"), c.izin ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    if (!c.izin) continue;
    EXPECT_EQ(engine.find(kAltinText)->text()->text, std::to_string(c.altin - 48));
    // The skip shows the correct answer, colours its strip cell and logs "renk".
    const int n = sayisi("kacinciSoru");
    const std::string dogru = testsupport::field<Liste>(*sk, "dogruCevaplar").at(static_cast<std::size_t>(n));
    for (auto& h : kHarfler)
      EXPECT_EQ(engine.find(cevapYolu(h))->image()->color, h == dogru ? kDogruRenk : kNormalRenk) << h;
    EXPECT_EQ(engine.find(hucre(1))->image()->color, kDogruRenk);
    auto lines = log.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "renk"), 1);
    // No interstitial counter moved, and the score labels wait for the panel.
    EXPECT_EQ(sayisi("dogruCevapSayisi"), 0);
    EXPECT_EQ(engine.find("Canvas/DogruPanel/Skor")->text()->text, "");
    for (int i = 0; i < 30; ++i) engine.frame(TestGame::kFrame);
    EXPECT_TRUE(engine.find(kDogruPanel)->activeSelf());
    EXPECT_EQ(engine.find("Canvas/DogruPanel/Skor")->text()->text, "Score = (1/15)");
  }
}

TEST(LevelJokerTest, SkipOfTheFifteenthQuestionOpensTheFinishedPanelHalfASecondLater) {
  auto g = oyun({.altin = 50});
  for (int i = 0; i < 14; ++i) {
    cevapla(*g, i % 2 == 0);
    panelGec(*g);
  }
  g->tap(kPas);
  EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 15);
  g->frames(29);
  EXPECT_FALSE(g->shown(kBittiPanel));
  g->frames(1);
  EXPECT_TRUE(g->shown(kBittiPanel));
  EXPECT_FALSE(g->shown(kSoru));
  EXPECT_EQ(g->text(std::string(kBittiPanel) + "/Skor"), "Score = (8/15)");
  EXPECT_EQ(g->store().read("altin"), 50 + 7 * 2 - 48);
}

TEST(LevelJokerTest, TenSkipsCountAsTenCorrectAnswers) {
  auto g = oyun({.altin = 1000});
  g->wait(1.0);  // an interstitial is loaded: a skip must not ask for it
  for (int i = 0; i < 10; ++i) {
    g->tap(kPas);
    EXPECT_EQ(g->ads().showing(), nullptr);
    panelGec(*g);
  }
  EXPECT_EQ(g->store().read("skor1"), 10);
  EXPECT_EQ(g->store().read("acikLeveller"), 2);
  EXPECT_EQ(g->store().read("altin"), 1000 - 480);
  EXPECT_EQ(sayi(*g, "skor"), 10);
  EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 10);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(resim(*g, hucre(k)).color, kDogruRenk) << k;
}

TEST(LevelJokerTest, NoticeOfTwoRefusedPressesGoesTwoSecondsAfterTheFirst) {
  auto g = oyun({.altin = 10});
  g->tap(kPas);
  ASSERT_TRUE(g->shown(kYetersiz));
  g->frames(59);
  g->tap(kEle);  // one second after the first press
  g->frames(59);
  EXPECT_TRUE(g->shown(kYetersiz));
  g->frames(1);  // two seconds after the first press
  EXPECT_FALSE(g->shown(kYetersiz));
  g->frames(60);  // the second press's call hides it again
  EXPECT_FALSE(g->shown(kYetersiz));
  EXPECT_EQ(g->store().read("altin"), 10);
  EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 0);
  EXPECT_TRUE(alan<bool>(*g, "devam"));
}

TEST(LevelJokerTest, SkipWhileTheGateIsClosedIsRefused) {
  for (int altin : {200, 10}) {
    SCOPED_TRACE("balance " + std::to_string(altin));
    auto g = oyun({.altin = altin});
    cevapla(*g, false);
    const std::size_t bekleyen = g->engine().pendingCalls();
    tiklamalar(*g);
    g->tap(kPas);
    EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 1);
    EXPECT_EQ(sayi(*g, "skor"), 0);
    EXPECT_EQ(sayi(*g, "altinSayisi"), altin);
    EXPECT_EQ(g->store().read("altin"), altin);
    EXPECT_EQ(g->store().read("skor1"), 0);
    EXPECT_EQ(g->engine().pendingCalls(), bekleyen);  // no second panel call
    EXPECT_FALSE(g->shown(kYetersiz));
    EXPECT_EQ(tiklamalar(*g), 0);
    EXPECT_EQ(resim(*g, hucre(2)).color, resim(*g, hucre(3)).color);
    g->wait(0.5);
    EXPECT_TRUE(g->shown(kYanlisPanel));
    EXPECT_FALSE(g->shown(kDogruPanel));
  }
}

TEST(LevelJokerTest, RewardedGoldGoesToTheRunningBalance) {
  struct Case {
    int altin;
    bool izlendi;
    int want;
  };
  const Case cases[] = {{100, true, 120}, {100, false, 100}, {INT32_MAX - 5, true, INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE("balance " + std::to_string(c.altin) + (c.izlendi ? ", watched" : ", closed early"));
    auto g = oyun({.altin = c.altin});
    g->wait(1.0);  // the first advert has loaded (a tap before waits for it: ReklamSonucuTest)
    tiklamalar(*g);
    g->tap(kAltinAl);
    ASSERT_NE(g->ads().showing(), nullptr);
    EXPECT_EQ(g->ads().showing()->kind(), eng::ads::AdKind::Rewarded);
    EXPECT_EQ(tiklamalar(*g), 1);
    EXPECT_EQ(g->store().read("altin"), c.altin);  // nothing before it is earned
    // The level game works from its running balance, not from the store.
    g->store().write("altin", 5);
    g->ads().finishShowing(c.izlendi);
    g->frames(1);
    EXPECT_EQ(sayi(*g, "altinSayisi"), c.want);
    EXPECT_EQ(g->store().read("altin"), c.izlendi ? c.want : 5);
    EXPECT_EQ(g->text(kAltinText), std::to_string(c.want));
  }
}

TEST(LevelJokerTest, RewardEarnedAfterTheLevelWasLeftReachesTheStoredBalance) {
  auto g = oyun({.altin = 100});
  g->wait(1.0);
  g->tap(kAltinAl);
  ASSERT_NE(g->ads().showing(), nullptr);
  // The scene goes while the advert still plays: its placement is destroyed.
  g->load(0);
  ASSERT_EQ(g->engine().sceneIndex(), 0);
  g->store().write("altin", 130);
  g->ads().finishShowing(true);
  g->frames(1);
  EXPECT_EQ(g->store().read("altin"), 150);
}

// A reward arrives after its placement is gone (a level loaded under the
// advert, as the driver can): it reaches the stored balance even when the
// scene shown keeps a running balance of its own, which would otherwise write
// over it with its next change.
TEST(LevelJokerTest, RewardWhoseSceneWasLeftForALevelIsNotOverwrittenByTheLevel) {
  struct Case {
    const char* name;
    int from;  // the scene whose advert plays: 6 the shop, 3 a level
  };
  for (const Case c : {Case{"from the shop", 6}, Case{"from another level", 3}}) {
    SCOPED_TRACE(c.name);
    auto g = oyun({.altin = 100});
    if (c.from == 6) g->load(6);
    g->wait(1.0);
    g->tap(c.from == 6 ? "Canvas/Izle" : kAltinAl);
    ASSERT_NE(g->ads().showing(), nullptr);
    g->load(3);  // under the advert: the placement that showed it is destroyed
    ASSERT_EQ(g->engine().sceneIndex(), 3);
    g->ads().finishShowing(true);
    g->frames(1);
    EXPECT_EQ(g->store().read("altin"), 120);
    EXPECT_EQ(g->text(kAltinText), "120");
    cevapla(*g, true);
    EXPECT_EQ(g->store().read("altin"), 122);  // the answer's 2 on top of the reward
  }
}

}  // namespace
