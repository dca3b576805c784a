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
  if (backend_) backend_->setListenerVolume(listener_);
}

void Audio::setListenerVolume(float volume) {
  listener_ = std::clamp(volume, 0.0f, 1.0f);
  if (backend_) backend_->setListenerVolume(listener_);
}

int Audio::play(const std::string& clip, float volume, bool loop) {
  if (played_.size() == kPlayedLimit) played_.erase(played_.begin());
  played_.push_back({clip, volume * listener_});
  if (backend_) return backend_->play(clip, volume, loop);
  return nextVoice_++;
}

void Audio::stop(int voice) {
  if (backend_ && voice >= 0) backend_->stop(voice);
}

std::vector<Audio::Played> Audio::take() {
  std::vector<Played> out;
  out.swap(played_);
  return out;
}

}  // namespace eng
