#include "frontends/sdl/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/platform/Log.h"

namespace sdlaudio {

namespace {

constexpr int kChannels = 16;  // music, a few overlapping clicks, and room to spare

// SDL_mixer drives one device for the whole process; a second backend would
// share its channels with the first and stop them when it closes.
std::atomic<bool>& deviceTaken() {
  static std::atomic<bool> taken{false};
  return taken;
}

#if defined(__linux__)
extern "C" void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA writes a page of its own errors to
// stderr while SDL looks for a device; our one log line says what matters.
// SDL loads ALSA at run time, so reach its error hook the same way.
void quietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);  // kept open: SDL shares it
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsa);
}
#else
void quietAlsa() {}
#endif

}  // namespace

std::unique_ptr<eng::AudioBackend> makeSdlAudio(eng::Log& log, Resolver resolve) {
  if (deviceTaken().exchange(true)) {
    log.line("sound: the audio device is taken by another game in this process; this one plays silent");
    return nullptr;
  }
  auto silent = [&](const char* why) {
    log.line(std::string("sound: no audio device (") + why + "); the game plays silent");
    deviceTaken() = false;
    return nullptr;
  };
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent(why.c_str());
  }
  const int channels = Mix_AllocateChannels(kChannels);
  return std::unique_ptr<eng::AudioBackend>(new SdlAudio(log, std::move(resolve), channels));
}

SdlAudio::SdlAudio(eng::Log& log, Resolver resolve, int channels)
    : log_(log), resolve_(std::move(resolve)), channels_(static_cast<std::size_t>(std::max(channels, 0))) {}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);  // no channel may still read a chunk freed below
  for (auto& [clip, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceTaken() = false;
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  const std::string file = resolve_ ? resolve_(clip) : std::string();
  Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
  if (!c) log_.line("sound: cannot load " + clip + " (" + (file.empty() ? "no such asset" : Mix_GetError()) + ")");
  chunks_[clip] = c;
  return c;
}

int SdlAudio::level(float volume) const {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * listener_ * MIX_MAX_VOLUME));
}

int SdlAudio::play(const std::string& clip, float volume, bool loop) {
  Mix_Chunk* c = chunk(clip);
  if (!c) return -1;
  // Every channel busy: this sound is dropped, and nothing already playing
  // (the music least of all) is cut off for it.
  const int ch = Mix_GroupAvailable(-1);
  if (ch < 0 || ch >= static_cast<int>(channels_.size())) return -1;
  Mix_Volume(ch, level(volume));  // before it starts: a click at volume 0 is never heard
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return -1;
  channels_[static_cast<std::size_t>(ch)] = {nextVoice_, std::clamp(volume, 0.0f, 1.0f)};
  return nextVoice_++;
}

int SdlAudio::channelOf(int voice) const {
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].id == voice) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
  return -1;
}

void SdlAudio::stop(int voice) {
  const int ch = channelOf(voice);
  if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudio::setListenerVolume(float volume) {
  listener_ = std::clamp(volume, 0.0f, 1.0f);
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].id >= 0) Mix_Volume(static_cast<int>(ch), level(channels_[ch].volume));
}

bool SdlAudio::playing(int voice) const { return channelOf(voice) >= 0; }

int SdlAudio::mixerLevel(int voice) const {
  const int ch = channelOf(voice);
  return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

}  // namespace sdlaudio
