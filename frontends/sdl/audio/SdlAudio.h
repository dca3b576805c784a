#pragma once
// The sound backend for real play, over SDL_mixer. Every clip and the music
// play on mixer channels, so the listener volume reaches all of them the same
// way: each channel's level is its source's volume times the listener volume.
// No SDL header here: app/ includes this file.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
namespace eng {
class Log;
}

namespace sdlaudio {

// Turns an asset path ("sounds/click.wav") into a file, "" when there is none.
using Resolver = std::function<std::string(const std::string&)>;

// Opens the audio device. Where none can be opened (a server, CI, a second
// game in the same process) it says so in one log line and returns nullptr:
// the game then plays silent, and eng::Audio still records what played.
std::unique_ptr<eng::AudioBackend> makeSdlAudio(eng::Log& log, Resolver resolve);

class SdlAudio final : public eng::AudioBackend {
 public:
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int play(const std::string& clip, float volume, bool loop) override;  // -1: no such clip, or every channel busy
  void stop(int voice) override;
  void setListenerVolume(float volume) override;

  // What the mixer does with a voice, for tests and diagnostics.
  bool playing(int voice) const;
  int mixerLevel(int voice) const;  // 0..128 as the mixer plays it; -1 once the voice has ended

 private:
  friend std::unique_ptr<eng::AudioBackend> makeSdlAudio(eng::Log&, Resolver);
  SdlAudio(eng::Log& log, Resolver resolve, int channels);

  struct Voice {
    int id = -1;
    float volume = 0;  // of its source
  };

  Mix_Chunk* chunk(const std::string& clip);
  int channelOf(int voice) const;
  int level(float volume) const;

  eng::Log& log_;
  Resolver resolve_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: could not be loaded, said once
  std::vector<Voice> channels_;               // the voice on each mixer channel
  float listener_ = 1;
  int nextVoice_ = 1;
};

}  // namespace sdlaudio
