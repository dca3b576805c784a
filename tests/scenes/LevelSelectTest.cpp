// The level selection screen on the stored progress a player can have: which
// buttons open and what their score labels read.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/TestGame.h"

namespace {

constexpr const char* kKilitli = "(-/15)";  // the authored label of a locked level

TEST(LevelSelect, OpensTheLevelsReachedAndShowsTheirBests) {
  struct Case {
    const char* name;
    int acik;  // stored "acikLeveller"; 0 is absent
    std::array<int, 3> skor;
    int acikSonra;  // "acikLeveller" once the screen has run
    int açılan;     // buttons open
    std::array<const char*, 3> etiket;
  };
  const Case cases[] = {
      {"first visit", 0, {0, 0, 0}, 1, 1, {"(0/15)", kKilitli, kKilitli}},
      {"count below zero", -2, {0, 0, 0}, 1, 1, {"(0/15)", kKilitli, kKilitli}},
      {"count 2, bests 12 and 7", 2, {12, 7, 0}, 2, 2, {"(12/15)", "(7/15)", kKilitli}},
      {"count 3", 3, {12, 10, 4}, 3, 3, {"(12/15)", "(10/15)", "(4/15)"}},
      // Level 3 passed: the three levels open as with 3, nothing past them.
      {"count 4", 4, {15, 13, 11}, 4, 3, {"(15/15)", "(13/15)", "(11/15)"}},
      {"a best of 15", 1, {15, 0, 0}, 1, 1, {"(15/15)", kKilitli, kKilitli}},
      // A damaged store: the count is left alone, bests are shown as stored.
      {"damaged values", 99, {-5, 40, 7}, 99, 3, {"(-5/15)", "(40/15)", "(7/15)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g;
    g.store().write("dil", 2);
    if (c.acik != 0) g.store().write("acikLeveller", c.acik);
    g.store().write("skor1", c.skor[0]);
    g.store().write("skor2", c.skor[1]);
    g.store().write("skor3", c.skor[2]);
    g.start();
    g.load(2);
    ASSERT_EQ(g.engine().sceneIndex(), 2);
    EXPECT_EQ(g.store().read("acikLeveller"), c.acikSonra);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("level " + std::to_string(i + 1));
      const std::string b = "Canvas/Levels/Level" + std::to_string(i + 1);
      const bool açık = i < c.açılan;
      ASSERT_NE(g.at(b).button(), nullptr);
      EXPECT_EQ(g.at(b).button()->interactable, açık);
      EXPECT_EQ(g.shown(b + "/Open"), açık);
      EXPECT_EQ(g.shown(b + "/Locked"), !açık);
      EXPECT_EQ(g.text(b + "/Open/Score"), c.etiket[i]);
    }
    // Stored bests are read, never written.
    EXPECT_EQ(g.store().read("skor1"), c.skor[0]);
    EXPECT_EQ(g.store().read("skor2"), c.skor[1]);
  }
}

}  // namespace
