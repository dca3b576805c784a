// The finished panel's lines: "New best!" and "Level N is open" only when
// this game earned them, and the button to the level selection.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/level/LevelPlay.h"

namespace {

constexpr const char* kYeniRekor = "Canvas/BittiPanel/YeniRekor";
constexpr const char* kAcildi = "Canvas/BittiPanel/LevelAcildi";

// A whole level game with `dogru` correct answers first, then wrong ones.
void oyna(TestGame& g, int dogru) {
  for (int i = 0; i < 15; ++i) {
    levelplay::cevapla(g, i < dogru);
    levelplay::panelGec(g);
  }
  ASSERT_TRUE(g.shown(levelplay::kBittiPanel));
}

struct Durum {
  const char* ne;
  int dil, level, skor1, skor2, acik;  // stored before the game
  int dogru;                            // correct answers in it
  bool rekor;
  const char* acildi;                   // "" when no line
};

TEST(BittiNotları, TheLinesSayOnlyWhatThisGameDid) {
  const Durum tablo[] = {
      {"first game, 12 points", 2, 1, 0, 0, 1, 12, true, "Level 2 is open"},
      {"first game, never stored an open count", 2, 1, 0, 0, 0, 10, true, "Level 2 is open"},
      {"below the threshold", 2, 1, 0, 0, 1, 9, true, ""},
      {"a better score, level 2 already open", 2, 1, 11, 0, 2, 13, true, ""},
      {"an equal score", 2, 1, 11, 0, 2, 11, false, ""},
      {"a worse score", 2, 1, 11, 0, 2, 3, false, ""},
      {"level 2 opens level 3", 2, 2, 12, 0, 2, 10, true, "Level 3 is open"},
      {"level 3 passed: no level to open", 2, 3, 12, 12, 3, 10, true, ""},
      {"Turkish", 1, 1, 0, 0, 1, 10, true, "2. Bölüm açıldı"},
      {"Spanish", 3, 1, 0, 0, 1, 10, true, "Nivel 2 abierto"},
      {"French", 4, 1, 0, 0, 1, 10, true, "Niveau 2 débloqué"},
  };
  for (const auto& t : tablo) {
    auto g = std::make_unique<TestGame>();
    g->store().write("dil", t.dil);
    g->store().write("level", t.level);
    g->store().write("altin", 100);
    g->store().write("skor1", t.skor1);
    g->store().write("skor2", t.skor2);
    g->store().write("acikLeveller", t.acik);
    g->start();
    g->load(3);
    oyna(*g, t.dogru);
    EXPECT_EQ(g->shown(kYeniRekor), t.rekor) << t.ne;
    EXPECT_EQ(g->shown(kAcildi), *t.acildi != '\0') << t.ne;
    if (*t.acildi) {
      EXPECT_EQ(g->text(kAcildi), t.acildi) << t.ne;
    }
  }
}

TEST(BittiNotları, TheLinesAreReadyInTheFrameThePanelOpensAndTheLevelsButtonLeadsToTheSelection) {
  auto g = levelplay::oyun();
  for (int i = 0; i < 15; ++i) {
    levelplay::cevapla(*g, true);
    if (i < 14) levelplay::panelGec(*g);
  }
  // Frame by frame up to the one in which the panel opens.
  while (!g->shown(levelplay::kBittiPanel)) g->frames(1);
  EXPECT_TRUE(g->shown(kYeniRekor));
  EXPECT_EQ(g->text(kAcildi), "Level 2 is open");
  g->tap("Canvas/BittiPanel/Leveller");
  EXPECT_EQ(g->engine().sceneIndex(), 2);
  EXPECT_TRUE(g->at("Canvas/Levels/Level2").button()->interactable);
}

}  // namespace
