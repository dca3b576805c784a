// The buttons of the menu, the mode choice and the level selection, tapped as
// a player taps them: where each leads, and that each clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/Settings.h"
#include "tests/support/TestGame.h"

namespace {

// Counts the click sounds recorded since the last take(). Taking also empties the record, so a
// second call without a tap between gives 0.
int tıklar(TestGame& g) {
  auto played = g.audio().take();
  return static_cast<int>(std::count_if(played.begin(), played.end(),
                                        [](auto& p) { return p.clip == "sounds/click.wav"; }));
}

// The stored language must be written before start(): without one, the first-run rule moves the
// game to scene 5 on the next frame.
void kayıtlıOyuncu(TestGame& g) {
  g.store().write("dil", 2);
  g.store().write("level", 1);
  g.start();
  g.frames(1);
}

TEST(Menu, EachNavigationButtonLeadsToItsSceneAndClicks) {
  struct Row {
    int scene;
    const char* button;
    int to;
  };
  const Row rows[] = {
      {0, "Canvas/Play", 1},     {0, "Canvas/Language", 5}, {0, "Canvas/Market", 6},
      {1, "Canvas/Levels", 2},   {1, "Canvas/Survival", 4}, {1, "Canvas/Back", 0},
      {2, "Canvas/Back", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.button) + " in scene " + std::to_string(r.scene));
    // A fresh game for each row, so no scene, sound or stored value carries over.
    TestGame g;
    kayıtlıOyuncu(g);
    // Scene 0 is already open after start().
    if (r.scene != 0) g.load(r.scene);
    ASSERT_EQ(g.engine().sceneIndex(), r.scene);
    // Drops sounds from startup and loading, so the count below comes from this tap alone.
    g.audio().take();
    g.tap(r.button);
    EXPECT_EQ(g.engine().sceneIndex(), r.to);
    EXPECT_EQ(tıklar(g), 1);
  }
}

TEST(Menu, MoreGamesHandsTheAddressToThePlatform) {
  TestGame g;
  kayıtlıOyuncu(g);
  g.host().platform().take();
  g.audio().take();
  g.tap("Canvas/MoreGames");
  auto requests = g.host().platform().take();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, eng::Platform::Request::Open);
  EXPECT_EQ(requests[0].address, ayar::kDigerOyunlar);
  // The equality above would also hold if both addresses were empty.
  EXPECT_FALSE(std::string(ayar::kDigerOyunlar).empty());
  EXPECT_EQ(g.engine().sceneIndex(), 0);
  EXPECT_EQ(tıklar(g), 1);
}

TEST(Menu, QuitAsksThePlatformToEnd) {
  TestGame g;
  kayıtlıOyuncu(g);
  g.host().platform().take();
  g.tap("Canvas/Quit");
  auto requests = g.host().platform().take();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, eng::Platform::Request::Quit);
  // Still set after take() has emptied the request list.
  EXPECT_TRUE(g.host().platform().quitRequested());
}

}  // namespace
