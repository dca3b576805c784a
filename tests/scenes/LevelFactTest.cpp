// The fact behind each answer, played through the real level play scene in
// each language: the correct and the wrong panel show the fact of the entry
// that the log names as drawn, under the result and the score (the wrong
// panel names the correct option first); the finished panel and the survival
// run show none; a new language takes effect at the next level game.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/data/Banka.h"
#include "tests/game/level/LevelPlay.h"
#include "tests/game/survival/SurvivalOyunu.h"

namespace {

using namespace levelplay;

// The entry the log names as drawn last: "<index> bu sayı eklendi".
int sonCekilen(const std::vector<std::string>& satirlar, int onceki) {
  const std::string ek = " bu sayı eklendi";
  for (auto it = satirlar.rbegin(); it != satirlar.rend(); ++it)
    if (it->ends_with(ek)) return std::stoi(it->substr(0, it->size() - ek.size()));
  return onceki;
}

float ust(TestGame& g, const std::string& yol) { return g.at(yol).canvasRect().y; }

TEST(LevelFactTest, EachPanelShowsTheFactOfTheEntryJustDrawnInThePlayersLanguage) {
  for (int dil = 1; dil <= 4; ++dil) {
    SCOPED_TRACE("language " + std::to_string(dil));
    const int level = 1 + dil % 3;
    auto g = oyun({.dil = dil, .level = level, .altin = 200});
    const auto banka = bankaYukle(dil);
    ASSERT_TRUE(banka);
    int cekilen = sonCekilen(g->log(), -1);
    for (int k = 1; k <= 15; ++k) {
      SCOPED_TRACE("answer " + std::to_string(k) + ", entry " + std::to_string(cekilen));
      ASSERT_GE(cekilen, 0);
      const bool pas = k == 4;  // the skip joker counts as a correct answer
      const bool dogru = pas || k % 3 != 0;
      if (pas) g->tap(kPas);
      else cevapla(*g, dogru);
      g->wait(0.5);
      const auto satirlar = g->log();
      if (k == 15) {
        // The finished panel has its own lines; neither result panel shows.
        EXPECT_TRUE(g->shown(kBittiPanel));
        EXPECT_FALSE(g->shown(std::string(kDogruPanel) + "/Bilgi"));
        EXPECT_FALSE(g->shown(std::string(kYanlisPanel) + "/Bilgi"));
        break;
      }
      const std::string panel = dogru ? kDogruPanel : kYanlisPanel;
      ASSERT_TRUE(g->shown(panel));
      EXPECT_EQ(g->text(panel + "/Bilgi"), banka->bilgiler.at(static_cast<std::size_t>(cekilen)));
      // Read from the top: the result, the score, then (on the wrong panel)
      // the correct option, then the fact.
      EXPECT_LT(ust(*g, panel + "/Skor"), ust(*g, panel + "/Bilgi"));
      if (!dogru) {
        const auto secenekler = secenekleriBol(banka->cevaplar.at(static_cast<std::size_t>(cekilen)));
        const std::string dogruSecenek = secenekler.at(static_cast<std::size_t>(cekilen % 4));
        const std::string not_ = g->text(panel + "/DogruCevap");
        EXPECT_TRUE(not_.ends_with(dogruSecenek)) << not_;
        EXPECT_LT(ust(*g, panel + "/DogruCevap"), ust(*g, panel + "/Bilgi"));
      }
      // The next question was drawn behind the panel: the fact stays the
      // answered one's while the panel shows.
      cekilen = sonCekilen(satirlar, -1);
      EXPECT_NE(g->text(panel + "/Bilgi"), banka->bilgiler.at(static_cast<std::size_t>(cekilen)));
      g->tap(panel + "/Devam");
    }
  }
}

TEST(LevelFactTest, ANewLanguageShowsItsFactsFromTheNextLevelGame) {
  auto g = oyun({.dil = 1});
  int cekilen = sonCekilen(g->log(), -1);
  cevapla(*g, false);
  g->wait(0.5);
  EXPECT_EQ(g->text(std::string(kYanlisPanel) + "/Bilgi"), bankaYukle(1)->bilgiler.at(static_cast<std::size_t>(cekilen)));
  g->store().write("dil", 4);  // chosen in the language screen between two levels
  g->load(3);
  cekilen = sonCekilen(g->log(), -1);
  cevapla(*g, true);
  g->wait(0.5);
  EXPECT_EQ(g->text(std::string(kDogruPanel) + "/Bilgi"), bankaYukle(4)->bilgiler.at(static_cast<std::size_t>(cekilen)));
}

// Survival's clock runs while its panel shows, so it keeps to the correct
// option: no fact of any language appears at any point of a run.
TEST(LevelFactTest, TheSurvivalRunShowsNoFact) {
  std::set<std::string> bilgiler;
  for (int dil = 1; dil <= 4; ++dil) {
    const auto banka = bankaYukle(dil);
    bilgiler.insert(banka->bilgiler.begin(), banka->bilgiler.end());
  }
  survival_test::SurvivalOyunu o(2, survival_test::reklamsiz());
  const auto hicBilgiYok = [&] {
    o.g.engine().forEachObject([&](eng::Object& n) {
      if (n.activeInHierarchy() && n.text()) {
        EXPECT_EQ(bilgiler.count(n.text()->text), 0u) << n.path();
      }
    });
  };
  for (int i = 0; i < 3; ++i) {
    o.cevapla(o.dogru());
    o.g.wait(0.6);
    hicBilgiYok();
  }
  o.cevapla(o.yanlis());
  if (o.g.ads().showing()) o.g.ads().finishShowing(false);
  o.g.wait(0.6);
  ASSERT_TRUE(o.g.shown(survival_test::kYanlisPanel) || o.g.shown(survival_test::kBittiPanel));
  hicBilgiYok();
}

}  // namespace
