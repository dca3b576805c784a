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

// The toggle a scene opens with shows the sound as it is, and its one tap
// switches it: muted in one scene, the next menu shows "Sound: off" with the
// struck-through speaker, and one tap brings the sound back.
TEST(SoundToggle, ANewSceneShowsTheSoundAsItIsAndOneTapSwitchesIt) {
  TestGame g;
  g.store().write("dil", 2);
  g.start();
  for (const bool mute : {true, false}) {
    SCOPED_TRACE(mute ? "muted" : "sound back");
    g.tap(mute ? "Canvas/Sound/Volume" : "Canvas/Sound/Mute");
    g.tap("Canvas/Play");
    g.tap("Canvas/Back");
    ASSERT_EQ(g.engine().sceneIndex(), 0);
    EXPECT_EQ(g.audio().listenerVolume(), mute ? 0 : 1);
    EXPECT_EQ(g.shown("Canvas/Sound/Volume"), !mute);
    EXPECT_EQ(g.shown("Canvas/Sound/Mute"), mute);
    EXPECT_EQ(g.text("Canvas/Sound/" + std::string(mute ? "Mute" : "Volume") + "/Name"),
              mute ? "Sound: off" : "Sound: on");
    g.audio().take();
    g.tap("Canvas/Play");  // the menu's click, heard or not
    EXPECT_EQ(played(g), (Played{{"sounds/click.wav", mute ? 0.0f : 1.0f}}));
    g.tap("Canvas/Back");
  }
  // Muted again from the shown toggle: one tap, whatever came before.
  g.tap("Canvas/Sound/Volume");
  EXPECT_EQ(g.audio().listenerVolume(), 0);
}

}  // namespace
