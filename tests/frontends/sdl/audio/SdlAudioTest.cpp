// The SDL_mixer backend on SDL's dummy device (it mixes but needs no sound
// card) and where no device can be had at all.

#if TRIVIA_HAVE_SDL_AUDIO

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/platform/Log.h"
#include "frontends/sdl/audio/SdlAudio.h"

namespace {

// The sounds the build made.
std::string generated(const std::string& asset) {
  const std::string path = std::string(TRIVIA_GENERATED_DIR) + "/content/" + asset;
  return std::filesystem::exists(path) ? path : "";
}

// Picks SDL's audio driver for one test.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

TEST(SdlAudio, PlaysTheGeneratedSoundsAndTheListenerVolumeReachesEveryVoice) {
  AudioDriver driver("dummy");
  eng::Log log(false);
  auto made = sdlaudio::makeSdlAudio(log, generated);
  ASSERT_TRUE(made) << (log.take().empty() ? "" : log.take().front());
  EXPECT_TRUE(log.take().empty());
  auto* sdl = dynamic_cast<sdlaudio::SdlAudio*>(made.get());
  ASSERT_TRUE(sdl);

  // Sound was turned off before the speakers came: they start muted.
  eng::Audio audio;
  audio.setListenerVolume(0);
  audio.setBackend(std::move(made));
  // The voices below are the backend's own, so the mixer can be asked about them.
  const int music = sdl->play("sounds/music.wav", 0.5f, true);
  ASSERT_GE(music, 0);
  EXPECT_TRUE(sdl->playing(music));
  EXPECT_EQ(sdl->mixerLevel(music), 0);
  EXPECT_GE(audio.play("sounds/click.wav", 1, false), 0);

  audio.setListenerVolume(1);  // reaches what already plays
  EXPECT_EQ(sdl->mixerLevel(music), 64);
  const int loop = sdl->play("sounds/click.wav", 1, true);
  EXPECT_EQ(sdl->mixerLevel(loop), 128);
  audio.setListenerVolume(0);
  EXPECT_EQ(sdl->mixerLevel(music), 0);
  EXPECT_EQ(sdl->mixerLevel(loop), 0);

  sdl->stop(music);
  EXPECT_FALSE(sdl->playing(music));
  EXPECT_EQ(sdl->mixerLevel(music), -1);
  EXPECT_TRUE(sdl->playing(loop));  // stopping one voice leaves the others

  // A clip that is not there: no sound, and one line however often it is asked for.
  EXPECT_EQ(audio.play("sounds/none.wav", 1, false), -1);
  EXPECT_EQ(audio.play("sounds/none.wav", 1, false), -1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"sound: cannot load sounds/none.wav (no such asset)"}));

  // The device is this game's while it lives; a second game plays silent.
  eng::Log other(false);
  EXPECT_FALSE(sdlaudio::makeSdlAudio(other, generated));
  EXPECT_EQ(other.take().size(), 1u);
}

TEST(SdlAudio, WithoutADeviceItSaysSoOnceAndTheGamePlaysSilent) {
  AudioDriver driver("nonexistent");
  eng::Log log(false);
  EXPECT_EQ(sdlaudio::makeSdlAudio(log, generated), nullptr);
  const auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("sound: no audio device (", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("the game plays silent"), std::string::npos) << lines[0];

  // With no backend the game still records what played.
  eng::Audio audio(sdlaudio::makeSdlAudio(log, generated));
  log.take();
  audio.play("sounds/click.wav", 1, false);
  ASSERT_EQ(audio.take().size(), 1u);
}

}  // namespace

#endif  // TRIVIA_HAVE_SDL_AUDIO
