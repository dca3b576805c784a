/*
 * Plays clips through an optional backend while keeping its own record of plays and its own voice
 * ids. Because loops are remembered here with their clip and volume, a backend that arrives late
 * can be given them, and the ids callers hold stay good.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

namespace eng {

namespace {
// A recording that nobody reads (a window game) must not grow without bound.
constexpr std::size_t kPlayedLimit = 1000;
}  // namespace

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}
Audio::~Audio() = default;

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = std::move(backend);
  if (!backend_) return;
  backend_->setListenerVolume(listener_);
  for (auto& l : loops_) l.backendVoice = backend_->play(l.clip, l.volume, true);
}

void Audio::setListenerVolume(float volume) {
  listener_ = std::clamp(volume, 0.0f, 1.0f);
  if (backend_) backend_->setListenerVolume(listener_);
}

int Audio::play(const std::string& clip, float volume, bool loop) {
  if (played_.size() == kPlayedLimit) played_.erase(played_.begin());
  // The record holds the scaled volume (0.5 at listener 0.4 gives 0.2); the backend gets the plain
  // one, as it has the listener volume separately.
  played_.push_back({clip, volume * listener_});
  const int backendVoice = backend_ ? backend_->play(clip, volume, loop) : -1;
  // A refused clip stays in the record but uses up no voice id.
  if (backend_ && backendVoice < 0) return -1;  // the backend could not play it
  const int voice = nextVoice_++;
  if (loop) loops_.push_back({voice, clip, volume, backendVoice});
  return voice;
}

void Audio::stop(int voice) {
  auto it = std::find_if(loops_.begin(), loops_.end(), [&](const Loop& l) { return l.voice == voice; });
  if (it == loops_.end()) return;  // a one-shot sound ends by itself
  if (backend_ && it->backendVoice >= 0) backend_->stop(it->backendVoice);
  loops_.erase(it);
}

std::vector<Audio::Played> Audio::take() {
  std::vector<Played> out;
  out.swap(played_);
  return out;
}

}  // namespace eng
