// The level game played through the real level play scene: questions, the
// answer gate, feedback, score, gold, best scores, opened levels and the
// interstitial rhythm.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/Banka.h"
#include "tests/game/level/LevelPlay.h"

namespace {

using namespace levelplay;

TEST(LevelGameTest, EachLevelAsksEveryQuestionOfItsPoolOnce) {
  struct Case {
    int level, dil, ilk;
  };
  for (const Case c : {Case{1, 2, 0}, Case{2, 1, 16}, Case{3, 4, 32}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", language " + std::to_string(c.dil));
    auto g = oyun({.dil = c.dil, .level = c.level});
    const auto banka = bankaYukle(c.dil);
    ASSERT_TRUE(banka);
    std::vector<int> sorulan;
    for (int i = 0; i < 15; ++i) {
      const int n = sayi(*g, "kacinciSoru");
      sorulan.push_back(n);
      // What the player sees is the drawn entry: the question and its options
      // split onto A..D in order, letter prefixes included.
      EXPECT_EQ(g->text(std::string(kSoru) + "/Kart/Soru"), banka->sorular[n]);
      const auto secenekler = secenekleriBol(banka->cevaplar[n]);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(g->text(cevapYolu(kHarfler[k]) + "/Label"), secenekler[k]);
      cevapla(*g, i % 3 != 0);
      panelGec(*g);
    }
    EXPECT_TRUE(g->shown(kBittiPanel));
    EXPECT_EQ(alan<std::vector<int32_t>>(*g, "sorulanSorular"), sorulan);
    std::sort(sorulan.begin(), sorulan.end());
    std::vector<int> havuz(15);
    for (int k = 0; k < 15; ++k) havuz[k] = c.ilk + k;
    EXPECT_EQ(sorulan, havuz);
    for (int disari : {15, 31, 47}) EXPECT_EQ(std::count(sorulan.begin(), sorulan.end(), disari), 0);
    // Every draw was logged, and only the fifteen draws.
    int cekilis = 0;
    for (auto& l : g->log())
      if (l.ends_with(" bu sayı eklendi")) ++cekilis;
    EXPECT_EQ(cekilis, 15);
  }
}

TEST(LevelGameTest, StartLogsTheLanguageAndShowsTheStoredGold) {
  auto g = oyun({.dil = 3, .level = 2, .altin = 77});
  const auto log = g->log();
  EXPECT_NE(std::find(log.begin(), log.end(), "yüklenen dil 3"), log.end());
  EXPECT_EQ(g->text(kAltinText), "77");
  EXPECT_TRUE(g->shown(kSoru));
  EXPECT_FALSE(g->shown(kDogruPanel) || g->shown(kYanlisPanel) || g->shown(kBittiPanel) || g->shown(kYetersiz));
  EXPECT_TRUE(alan<bool>(*g, "devam"));
}

TEST(LevelGameTest, StripCellsColourInAnswerOrderAndCellZeroNever) {
  auto g = oyun();
  const eng::Color sifir = resim(*g, hucre(0)).color;
  const eng::Color bos = resim(*g, hucre(1)).color;
  std::vector<bool> dogrular;
  for (int k = 1; k <= 15; ++k) {
    const bool dogru = (k * 7) % 3 != 0;
    dogrular.push_back(dogru);
    cevapla(*g, dogru);
    for (int j = 1; j <= 15; ++j) {
      SCOPED_TRACE("after answer " + std::to_string(k) + ", cell " + std::to_string(j));
      const eng::Image& h = resim(*g, hucre(j));
      if (j <= k) {
        EXPECT_EQ(h.color, dogrular[j - 1] ? kDogruRenk : kYanlisRenk);
        EXPECT_EQ(h.asset, "buton");
      } else {
        EXPECT_EQ(h.color, bos);
        EXPECT_EQ(h.asset, "hucre");
      }
    }
    EXPECT_EQ(resim(*g, hucre(0)).color, sifir);
    panelGec(*g);
  }
}

TEST(LevelGameTest, AnswerColoursOnlyTheChosenButton) {
  for (bool dogru : {true, false}) {
    SCOPED_TRACE(dogru ? "correct" : "wrong");
    auto g = oyun();
    const std::string secilen = dogru ? dogruHarf(*g) : yanlisHarf(*g);
    g->log();
    cevapla(*g, dogru);
    for (auto& h : kHarfler) {
      const eng::Image& img = resim(*g, cevapYolu(h));
      EXPECT_EQ(img.color, h == secilen ? (dogru ? kDogruRenk : kYanlisRenk) : kNormalRenk) << h;
    }
    const auto log = g->log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "renk"), dogru ? 1 : 0);
    // The next question puts every button back to normal.
    panelGec(*g);
    for (auto& h : kHarfler) EXPECT_EQ(resim(*g, cevapYolu(h)).color, kNormalRenk) << h;
  }
}

TEST(LevelGameTest, SecondTapBeforeTheResultPanelChangesNothing) {
  for (bool ilkDogru : {true, false}) {
    SCOPED_TRACE(ilkDogru ? "after a correct answer" : "after a wrong answer");
    auto g = oyun();
    const std::string dogru = dogruHarf(*g);
    cevapla(*g, ilkDogru);
    auto durum = [&] {
      std::vector<std::string> s;
      for (auto* ad : {"kacSoruSorduk", "skor", "altinSayisi", "dogruCevapSayisi", "yanlisCevapSayisi"})
        s.push_back(std::to_string(sayi(*g, ad)));
      for (auto& h : kHarfler) {
        auto& img = resim(*g, cevapYolu(h));
        s.push_back(h + std::to_string(img.color.r) + std::to_string(img.color.b) + img.asset);
      }
      for (int k = 1; k <= 15; ++k) s.push_back(std::to_string(resim(*g, hucre(k)).color.r));
      s.push_back(std::to_string(g->store().read("altin")) + "/" + std::to_string(g->store().read("skor1")));
      s.push_back(std::to_string(g->engine().pendingCalls()));
      return s;
    };
    const auto once = durum();
    for (auto& h : kHarfler) {
      g->tap(cevapYolu(h));
      EXPECT_EQ(durum(), once) << "tap on " << h;
    }
    EXPECT_EQ(dogruHarf(*g), dogru);  // still the same question
    g->wait(0.5);
    EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 1);
    EXPECT_TRUE(g->shown(ilkDogru ? kDogruPanel : kYanlisPanel));
  }
}

TEST(LevelGameTest, GoldAndBestScoreAreStoredTheMomentTheyChange) {
  auto g = oyun({.altin = 40});
  cevapla(*g, true);
  // In the frame of the tap, before any panel.
  EXPECT_EQ(g->store().read("altin"), 42);
  EXPECT_EQ(g->store().read("skor1"), 1);
  EXPECT_EQ(g->text(kAltinText), "42");
  panelGec(*g);
  cevapla(*g, false);
  EXPECT_EQ(g->store().read("altin"), 42);
  EXPECT_EQ(sayi(*g, "altinSayisi"), 42);
  EXPECT_EQ(g->store().read("skor1"), 1);
  // The correct panel shows the score; the wrong one too, in the same form.
  panelGec(*g);
  cevapla(*g, true);
  g->wait(0.5);
  EXPECT_EQ(g->text(std::string(kDogruPanel) + "/Skor"), "Score = (2/15)");
}

TEST(LevelGameTest, BestScoresAndTheUnlockRule) {
  struct Case {
    const char* name;
    int level;
    int skor1, skor2, skor3, acik;  // stored before the game
    int dogru;                      // correct answers, one at a time
    int wantSkor, wantAcik;
  };
  const Case cases[] = {
      {"tenth point opens level 2", 1, 0, 0, 0, 1, 10, 10, 2},
      {"nine points open nothing", 1, 0, 0, 0, 1, 9, 9, 1},
      {"equal to the stored best writes nothing", 1, 12, 0, 0, 1, 12, 12, 1},
      {"beating the stored best writes at once", 1, 12, 0, 0, 1, 13, 13, 2},
      {"bests 12 10 3: the last write stands", 1, 12, 10, 3, 1, 13, 13, 3},
      {"level 2 reaching 10 opens level 3", 2, 4, 0, 0, 2, 10, 10, 3},
      {"level 3 reaching 10 opens all", 3, 0, 0, 0, 1, 10, 10, 4},
      {"a new best in level 1 keeps level 3 open", 1, 10, 0, 0, 3, 11, 11, 3},
      {"a new best in level 1 keeps every level open", 1, 10, 10, 0, 4, 11, 11, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g;
    g.store().write("dil", 2);
    g.store().write("level", c.level);
    g.store().write("skor1", c.skor1);
    g.store().write("skor2", c.skor2);
    g.store().write("skor3", c.skor3);
    g.store().write("acikLeveller", c.acik);
    g.start();
    g.load(3);
    const std::string key = "skor" + std::to_string(c.level);
    const int stored = g.store().read(key);
    for (int i = 0; i < c.dogru; ++i) {
      cevapla(g, true);
      // The stored best follows the score during the game, never below it.
      EXPECT_EQ(g.store().read(key), std::max(stored, i + 1));
      if (i + 1 < c.dogru) panelGec(g);
    }
    // Read right after the last answer: nothing waits for the end of the game.
    EXPECT_EQ(g.store().read(key), c.wantSkor);
    EXPECT_EQ(g.store().read("acikLeveller"), c.wantAcik);
  }
}

// A best score lost to a damaged store reads 0: the levels it had opened stay
// open when another level's new best runs the unlock rule, on the game's own
// store on disk, damaged the way a broken file would be.
TEST(LevelGameTest, ADamagedBestNeverClosesAnOpenLevel) {
  struct Case {
    const char* name;
    int level;
    const char* damagedKey;  // set to something that is not a 32-bit integer
    const char* damage;
    int skor1, skor2, skor3, acik;  // stored before the game
    int dogru;                      // correct answers, one at a time
    int wantAcik;
  };
  const Case cases[] = {
      {"level 2's best a text, level 1 beaten", 1, "skor2", "'on iki'", 10, 0, 0, 3, 11, 3},
      {"level 3's best a blob, level 1 beaten", 1, "skor3", "x'00ff'", 10, 12, 0, 4, 11, 4},
      {"level 3's best beyond 32 bits, level 2 beaten", 2, "skor3", "99999999999", 12, 10, 0, 4, 11, 4},
      {"the count itself damaged opens again by the rule", 1, "acikLeveller", "'üç'", 12, 11, 0, 0, 13, 3},
  };
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("trivia-damaged-best-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    {
      TestGame setup({.dataDir = dir.string()});
      for (const auto& [key, value] : {std::pair{"dil", 2}, {"level", c.level}, {"skor1", c.skor1},
                                       {"skor2", c.skor2}, {"skor3", c.skor3}, {"acikLeveller", c.acik}})
        setup.store().write(key, value);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "progress.sqlite").c_str(), &db), SQLITE_OK);
    const std::string damage =
        "UPDATE entries SET value = " + std::string(c.damage) + " WHERE key = '" + c.damagedKey + "'";
    EXPECT_EQ(sqlite3_exec(db, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    TestGame g({.dataDir = dir.string()});
    ASSERT_TRUE(g.store().damaged(c.damagedKey));
    g.start();
    g.load(3);
    for (int i = 0; i < c.dogru; ++i) {
      cevapla(g, true);
      EXPECT_GE(g.store().read("acikLeveller"), c.acik) << "after answer " << i + 1;
      if (i + 1 < c.dogru) panelGec(g);
    }
    EXPECT_EQ(g.store().read("skor" + std::to_string(c.level)), c.dogru);
    EXPECT_EQ(g.store().read("acikLeveller"), c.wantAcik);
  }
  fs::remove_all(dir);
}

TEST(LevelGameTest, FinishedPanelAfterFifteenAnswers) {
  struct Case {
    bool dogru;
    const char* label;
    int gold;
  };
  for (const Case c : {Case{false, "Score = (0/15)", 100}, Case{true, "Score = (15/15)", 130}}) {
    SCOPED_TRACE(c.label);
    auto g = oyun();
    for (int i = 0; i < 15; ++i) {
      cevapla(*g, c.dogru);
      if (i < 14) panelGec(*g);
    }
    g->frames(29);
    EXPECT_FALSE(g->shown(kBittiPanel));  // not before its 0.5 s
    g->frames(1);
    EXPECT_TRUE(g->shown(kBittiPanel));
    EXPECT_FALSE(g->shown(kSoru));
    EXPECT_FALSE(g->shown(kDogruPanel) || g->shown(kYanlisPanel));
    EXPECT_EQ(g->text(std::string(kBittiPanel) + "/Skor"), c.label);
    EXPECT_FALSE(alan<bool>(*g, "devam"));
    EXPECT_EQ(g->store().read("altin"), c.gold);
    // No sixteenth question: the draw list stays at fifteen.
    g->wait(2);
    EXPECT_EQ(alan<std::vector<int32_t>>(*g, "sorulanSorular").size(), 15u);
  }
}

TEST(LevelGameTest, FinishedPanelButtonsReplayAndLeave) {
  struct Case {
    const char* button;
    int scene;
  };
  for (const Case c : {Case{"Tekrar", 3}, Case{"Menu", 0}}) {
    SCOPED_TRACE(c.button);
    auto g = oyun();
    for (int i = 0; i < 15; ++i) {
      cevapla(*g, true);
      panelGec(*g);
    }
    ASSERT_TRUE(g->shown(kBittiPanel));
    g->tap(std::string(kBittiPanel) + "/" + c.button);
    EXPECT_EQ(g->engine().sceneIndex(), c.scene);
    if (c.scene == 3) {
      // A new level game from zero.
      EXPECT_EQ(sayi(*g, "kacSoruSorduk"), 0);
      EXPECT_EQ(alan<std::vector<int32_t>>(*g, "sorulanSorular").size(), 1u);
      EXPECT_EQ(g->text(kAltinText), "130");
    }
  }
}

// Which answers of a level game bring an interstitial on screen. Each advert
// that shows is closed at once, and the game waits the second the next one
// needs to load, so every request meets a loaded advert.
std::vector<int> reklamliCevaplar(const std::string& desen) {
  auto g = oyun();
  g->wait(1.0);  // the first interstitial loads
  std::vector<int> out;
  for (std::size_t i = 0; i < desen.size(); ++i) {
    g->tap(cevapYolu(desen[i] == 'd' ? dogruHarf(*g) : yanlisHarf(*g)));
    if (eng::ads::Ad* ad = g->ads().showing()) {
      EXPECT_EQ(ad->kind(), eng::ads::AdKind::Interstitial);
      out.push_back(static_cast<int>(i) + 1);
      g->ads().finishShowing(false);
      g->frames(1);
      g->wait(1.0);
    }
    panelGec(*g);
  }
  return out;
}

TEST(LevelGameTest, InterstitialOnEveryFifthCorrectAndEverySecondWrongAnswer) {
  struct Case {
    const char* desen;  // d correct, y wrong, in answer order
    std::vector<int> want;
  };
  const Case cases[] = {
      {"ddddddddddddddd", {5, 10, 15}},
      {"yyyyyyyyyyyyyyy", {2, 4, 6, 8, 10, 12, 14}},
      // The two counters run apart: wrong 2 and 4 at answers 4 and 9, correct 5
      // and 10 at answers 8 and 15.
      {"dydyddydyddddyd", {4, 8, 9, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desen);
    EXPECT_EQ(reklamliCevaplar(c.desen), c.want);
  }
}

TEST(LevelGameTest, AnInterstitialNotLoadedIsSkippedAndTheGameGoesOn) {
  Baslangic b;
  b.secenekler.adsFill = false;
  auto g = oyun(b);
  for (int i = 0; i < 15; ++i) {
    cevapla(*g, i % 2 == 0);
    EXPECT_EQ(g->ads().showing(), nullptr);
    panelGec(*g);
  }
  EXPECT_TRUE(g->shown(kBittiPanel));
  EXPECT_EQ(g->text(std::string(kBittiPanel) + "/Skor"), "Score = (8/15)");
}

TEST(LevelGameTest, StoredLanguageOrLevelOutOfRangeLeadsToTheirChoice) {
  struct Case {
    int dil, level;
    int scene;
    const char* line;
  };
  const Case cases[] = {
      {9, 1, 5, "no question bank for language code 9; choosing a language"},
      {0, 2, 5, "no question bank for language code 0; choosing a language"},
      {-3, 0, 5, "no question bank for language code -3; choosing a language"},
      {2, 0, 2, "no question pool for level 0; choosing a level"},
      {4, 4, 2, "no question pool for level 4; choosing a level"},
      {1, -1, 2, "no question pool for level -1; choosing a level"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.line);
    TestGame g;
    g.store().write("dil", 2);
    g.start();
    g.store().write("dil", c.dil);
    g.store().write("level", c.level);
    g.store().write("altin", 60);
    g.load(3);
    const auto log = g.log();
    EXPECT_NE(std::find(log.begin(), log.end(), c.line), log.end());
    EXPECT_FALSE(alan<bool>(g, "devam"));
    // In the frame before the scene changes neither an answer nor a joker is
    // judged or paid. (With no language at all the navigation's first-run rule
    // has set the balance to 100 by now.)
    const int altin = g.store().read("altin");
    EXPECT_EQ(altin, c.dil > 0 ? 60 : 100);
    g.tap(i % 2 ? kEle : cevapYolu("A"));
    EXPECT_EQ(g.store().read("altin"), altin);
    EXPECT_EQ(g.store().read("skor" + std::to_string(c.level)), 0);
    EXPECT_EQ(g.engine().sceneIndex(), c.scene);
    for (auto& l : g.log()) EXPECT_FALSE(l.ends_with(" bu sayı eklendi")) << l;
  }
}

}  // namespace
