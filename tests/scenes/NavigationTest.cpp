// The scene table as a player walks it: the first-run rule, the back key from
// every scene, starting a scene afresh, and entering a level from the level
// selection.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/menus/Eylem.h"
#include "tests/support/TestGame.h"

namespace {

int oku(TestGame& g, const char* key) { return g.store().read(key); }

// A player who has chosen English, so the menu stays put.
void kayıtlıOyuncu(TestGame& g) {
  g.store().write("dil", 2);
  g.store().write("level", 1);
  g.start();
  g.frames(1);
}

TEST(Navigation, FirstLaunchGivesHundredGoldAndOpensTheLanguageChoice) {
  TestGame g;
  g.start();
  EXPECT_EQ(oku(g, "altin"), 100);
  EXPECT_EQ(oku(g, "dil"), 0);
  g.frames(1);
  ASSERT_EQ(g.engine().sceneIndex(), 5);
  // The rule waits for the menu: in the language choice itself it would send
  // the player to the same scene at every start.
  g.frames(5);
  EXPECT_EQ(g.engine().sceneIndex(), 5);
}

// Back once led to the menu, whose first-run rule set the gold again and sent
// the player straight back: a flash of the menu. Without a language back
// leads nowhere, and the balance is left as it is.
TEST(Navigation, BackFromTheLanguageChoiceWithoutALanguageStaysAndLeavesTheGold) {
  TestGame g;
  g.start();
  g.frames(1);
  ASSERT_EQ(g.engine().sceneIndex(), 5);
  g.store().write("altin", 37);
  g.back();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(g.engine().sceneIndex(), 5) << "frame " << frame;
    g.frames(1);
  }
  EXPECT_EQ(oku(g, "altin"), 37);
}

TEST(Navigation, TheFirstRunRuleStopsOnceALanguageIsStored) {
  TestGame g;
  g.store().write("dil", 4);
  g.store().write("altin", 9);
  g.start();
  g.frames(3);
  EXPECT_EQ(g.engine().sceneIndex(), 0);
  EXPECT_EQ(oku(g, "altin"), 9);
}

TEST(Navigation, BackKeyLeadsFromEachSceneToItsFixedTarget) {
  struct Row {
    int from, to;
  };
  // Survival goes back to the mode choice, not to level play; the market and
  // the language choice go to the menu.
  const Row rows[] = {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE("from scene " + std::to_string(r.from));
    TestGame g;
    kayıtlıOyuncu(g);
    g.load(r.from);
    ASSERT_EQ(g.engine().sceneIndex(), r.from);
    g.back();
    EXPECT_EQ(g.engine().sceneIndex(), r.to);
    g.frames(3);  // one press, one change
    EXPECT_EQ(g.engine().sceneIndex(), r.to);
  }
}

TEST(Navigation, BackKeyInTheMenuDoesNothing) {
  TestGame g;
  kayıtlıOyuncu(g);
  g.back();
  g.frames(2);
  EXPECT_EQ(g.engine().sceneIndex(), 0);
  EXPECT_FALSE(g.host().platform().quitRequested());
  EXPECT_TRUE(g.host().platform().take().empty());
}

TEST(Navigation, TekrarStartsTheCurrentSceneAfresh) {
  for (int s = 0; s <= 6; ++s) {
    SCOPED_TRACE("scene " + std::to_string(s));
    TestGame g;
    kayıtlıOyuncu(g);
    if (s != 0) g.load(s);
    ASSERT_EQ(g.engine().sceneIndex(), s);
    g.at("Canvas").rect.x = 777;  // a mark that only this copy of the scene carries
    menutest::eylem(g.engine(), "MenüKontrol", "Tekrar");
    EXPECT_EQ(g.engine().sceneIndex(), s);  // the request waits for the end of the frame
    g.frames(1);
    EXPECT_EQ(g.engine().sceneIndex(), s);
    EXPECT_EQ(g.at("Canvas").rect.x, 0) << "the scene was not made anew";
  }
}

TEST(Navigation, LevelYukleStoresTheLevelBeforeLevelPlayStarts) {
  TestGame g;
  g.store().write("dil", 2);
  g.store().write("level", 1);
  g.store().write("acikLeveller", 2);
  g.start();
  g.load(2);
  g.tap("Canvas/Levels/Level2");
  ASSERT_EQ(g.engine().sceneIndex(), 3);
  EXPECT_EQ(oku(g, "level"), 2);
  // The level game read 2 when it started: its first question comes from
  // level 2's pool, bank entries 16 to 30.
  const auto sorulan = testsupport::field<std::vector<int32_t>>(g.engine(), "SoruKontrol", "sorulanSorular");
  ASSERT_FALSE(sorulan.empty()) << "level play asked nothing";
  for (int n : sorulan) {
    EXPECT_GE(n, 16);
    EXPECT_LE(n, 30);
  }
}

TEST(Navigation, ALockedLevelButtonTakesTheTapAndDoesNothing) {
  TestGame g;
  g.store().write("dil", 2);
  g.store().write("level", 1);
  g.store().write("acikLeveller", 2);
  g.start();
  g.load(2);
  g.audio().take();
  g.tap("Canvas/Levels/Level3");
  g.frames(1);
  EXPECT_EQ(g.engine().sceneIndex(), 2);
  EXPECT_EQ(oku(g, "level"), 1);
  EXPECT_TRUE(g.audio().take().empty()) << "a locked button clicked";
}

}  // namespace
