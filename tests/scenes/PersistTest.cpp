// The music object and the menu's emblem across scene changes, played on the
// real scenes the way a player moves through them.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Keyframes.h"
#include "tests/support/TestGame.h"

namespace {

std::vector<eng::Object*> tagged(TestGame& g, const char* tag) { return g.engine().findByTag(tag); }

int musicPlays(TestGame& g) {
  auto played = g.audio().take();
  return static_cast<int>(std::count_if(played.begin(), played.end(),
                                        [](const eng::Audio::Played& p) { return p.clip == "sounds/music.wav"; }));
}

float phase(eng::Object* emblem) { return emblem->component<eng::Keyframes>()->time(); }

// The emblem is drawn over the scene it travels into.
bool drawnOnTop(TestGame& g, eng::Object* o) {
  auto& roots = g.engine().roots();
  auto canvas = std::find_if(roots.begin(), roots.end(), [](auto& r) { return r->name() == "Canvas"; });
  auto self = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == o; });
  return canvas != roots.end() && self != roots.end() && self > canvas;
}

TEST(Persist, OnAFirstLaunchTheMusicGoesOnIntoTheLanguageChoiceAndTheEmblemDoesNot) {
  TestGame g;
  g.start();
  ASSERT_EQ(tagged(g, "Music").size(), 1u);
  eng::Object* music = tagged(g, "Music")[0];
  ASSERT_EQ(tagged(g, "Animasyon").size(), 1u);

  g.frames(1);  // the first-run rule's request takes effect
  ASSERT_EQ(g.engine().sceneIndex(), 5);
  EXPECT_EQ(tagged(g, "Music"), std::vector<eng::Object*>{music});
  g.frames(1);  // the language choice's first frame
  EXPECT_TRUE(tagged(g, "Animasyon").empty());
  g.wait(1);
  EXPECT_EQ(tagged(g, "Music"), std::vector<eng::Object*>{music});
  EXPECT_EQ(musicPlays(g), 1);
}

TEST(Persist, BetweenMenuAndModeChoiceOneEmblemTravelsWithoutRestarting) {
  TestGame g;
  g.store().write("dil", 2);
  g.start();
  ASSERT_EQ(tagged(g, "Animasyon").size(), 1u);
  eng::Object* emblem = tagged(g, "Animasyon")[0];
  eng::Object* music = tagged(g, "Music")[0];
  g.wait(1);
  const float before = phase(emblem);

  g.tap("Canvas/Play");
  ASSERT_EQ(g.engine().sceneIndex(), 1);
  // The mode choice's own copies gave way as they were made.
  EXPECT_EQ(tagged(g, "Animasyon"), std::vector<eng::Object*>{emblem});
  EXPECT_EQ(tagged(g, "Music"), std::vector<eng::Object*>{music});
  EXPECT_TRUE(drawnOnTop(g, emblem));
  g.wait(0.5);

  g.tap("Canvas/Back");
  ASSERT_EQ(g.engine().sceneIndex(), 0);
  g.frames(1);
  EXPECT_EQ(tagged(g, "Animasyon"), std::vector<eng::Object*>{emblem});
  EXPECT_EQ(tagged(g, "Music"), std::vector<eng::Object*>{music});
  EXPECT_TRUE(drawnOnTop(g, emblem));
  // 1 + 30 + 1 + 1 frames since `before`: the pulse went on through both loads.
  EXPECT_NEAR(phase(emblem), before + 33 / 60.0f, 1e-3);
  EXPECT_EQ(musicPlays(g), 1);
}

TEST(Persist, LevelSelectionRemovesTheEmblemWhileTheMusicGoesOn) {
  TestGame g;
  g.store().write("dil", 2);
  g.start();
  eng::Object* music = tagged(g, "Music")[0];
  g.tap("Canvas/Play");
  g.tap("Canvas/Levels");
  ASSERT_EQ(g.engine().sceneIndex(), 2);
  g.frames(1);
  EXPECT_TRUE(tagged(g, "Animasyon").empty());
  EXPECT_EQ(tagged(g, "Music"), std::vector<eng::Object*>{music});

  // Back the way the player came: the mode choice's emblem is new and, alone,
  // stays; the menu's own copies then give way to it and to the music.
  g.back();
  ASSERT_EQ(g.engine().sceneIndex(), 1);
  ASSERT_EQ(tagged(g, "Animasyon").size(), 1u);
  eng::Object* fresh = tagged(g, "Animasyon")[0];
  EXPECT_NEAR(phase(fresh), 0, 1e-6);
  g.wait(0.5);
  g.back();
  ASSERT_EQ(g.engine().sceneIndex(), 0);
  EXPECT_EQ(tagged(g, "Animasyon"), std::vector<eng::Object*>{fresh});
  EXPECT_EQ(tagged(g, "Music"), std::vector<eng::Object*>{music});
  EXPECT_TRUE(music->survivesLoads());
  EXPECT_EQ(musicPlays(g), 1);  // never restarted
}

}  // namespace
