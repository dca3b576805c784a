// What is heard: the listener volume scales every sound, and a backend that
// comes late (the window opens the device after its first frame) picks up the
// looping sounds already playing.

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"

namespace {

struct FakeBackend : eng::AudioBackend {
  std::vector<std::string>* events;
  explicit FakeBackend(std::vector<std::string>* e) : events(e) {}
  int play(const std::string& clip, float, bool loop) override {
    events->push_back("play " + clip + (loop ? " loop" : ""));
    return next++;
  }
  void stop(int voice) override { events->push_back("stop " + std::to_string(voice)); }
  void setListenerVolume(float v) override { events->push_back("volume " + std::to_string(static_cast<int>(v))); }
  int next = 100;
};

TEST(Audio, RecordsWhatIsHeardAtTheListenerVolume) {
  eng::Audio audio;
  audio.play("a.wav", 0.5f, false);
  audio.setListenerVolume(0);
  audio.play("b.wav", 1, false);
  audio.setListenerVolume(7);  // clamped
  auto played = audio.take();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(played[1].volume, 0.0f);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
  EXPECT_TRUE(audio.take().empty());
}

TEST(Audio, ALateBackendStartsTheLoopsAlreadyPlayingAndOnlyThose) {
  std::vector<std::string> events;
  eng::Audio audio;
  int music = audio.play("music.wav", 0.7f, true);
  int gone = audio.play("hum.wav", 1, true);
  audio.play("click.wav", 1, false);
  audio.stop(gone);
  audio.setBackend(std::make_unique<FakeBackend>(&events));
  EXPECT_EQ(events, (std::vector<std::string>{"volume 1", "play music.wav loop"}));
  events.clear();
  audio.stop(music);
  EXPECT_EQ(events, (std::vector<std::string>{"stop 100"}));  // the backend's own voice
}

}  // namespace
