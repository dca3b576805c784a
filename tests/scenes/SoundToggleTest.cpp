// The menu's sound toggle on the real scenes: the listener volume, the two
// buttons and the clicks as heard.

#include <gtest/gtest.h>

#include "tests/support/TestGame.h"

namespace {

using Played = std::vector<std::pair<std::string, float>>;
Played played(TestGame& g) {
  Played out;
  for (auto& p : g.audio().take()) out.emplace_back(p.clip, p.volume);
  return out;
}

TEST(SoundToggle, SesliClicksUnheardAndSessizClicksAtFullVolume) {
  TestGame g;
  g.store().write("dil", 2);
  g.start();
  g.audio().take();
  ASSERT_TRUE(g.shown("Canvas/Sound/Volume"));
  ASSERT_FALSE(g.shown("Canvas/Sound/Mute"));

  g.tap("Canvas/Sound/Volume");
  EXPECT_EQ(g.audio().listenerVolume(), 0);
  EXPECT_FALSE(g.shown("Canvas/Sound/Volume"));
  EXPECT_TRUE(g.shown("Canvas/Sound/Mute"));
  EXPECT_EQ(played(g), (Played{{"sounds/click.wav", 0.0f}}));

  g.tap("Canvas/Sound/Mute");
  EXPECT_EQ(g.audio().listenerVolume(), 1);
  EXPECT_TRUE(g.shown("Canvas/Sound/Volume"));
  EXPECT_FALSE(g.shown("Canvas/Sound/Mute"));
  EXPECT_EQ(played(g), (Played{{"sounds/click.wav", 1.0f}}));
}

TEST(SoundToggle, SoundOffOutlastsASceneChangeWhileTheNewToggleShowsItsAuthoredButtons) {
  TestGame g;
  g.store().write("dil", 2);
  g.start();
  g.tap("Canvas/Sound/Volume");
  g.tap("Canvas/Play");
  g.tap("Canvas/Back");
  ASSERT_EQ(g.engine().sceneIndex(), 0);
  EXPECT_EQ(g.audio().listenerVolume(), 0);
  // Shown as authored, though sound is off: nothing sets them at a start.
  EXPECT_TRUE(g.shown("Canvas/Sound/Volume"));
  EXPECT_FALSE(g.shown("Canvas/Sound/Mute"));
  g.audio().take();
  g.tap("Canvas/Play");  // the menu's click, unheard
  EXPECT_EQ(played(g), (Played{{"sounds/click.wav", 0.0f}}));
}

}  // namespace
