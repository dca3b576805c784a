#pragma once
// Sound: sources play clips on request; one global listener volume (0..1)
// scales every sound and the music. Every play is recorded (the driver's
// `sound` command reads it); a backend, when there is one, makes it heard.

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip (an asset path such as "sounds/click.wav"); returns a voice id, or -1.
  virtual int play(const std::string& clip, float volume, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void setListenerVolume(float volume) = 0;  // applies to what already plays, too
};

class Audio {
 public:
  struct Played {
    std::string clip;
    float volume;  // as heard: the source's volume times the listener volume
  };

  explicit Audio(std::unique_ptr<AudioBackend> backend = nullptr);
  ~Audio();
  // A backend may come after the game has started (the window opens the
  // sound device once its first frame is on screen): looping sounds that are
  // already playing, the music, start on it then.
  void setBackend(std::unique_ptr<AudioBackend> backend);

  void setListenerVolume(float volume);  // clamped to 0..1
  float listenerVolume() const { return listener_; }

  int play(const std::string& clip, float volume, bool loop);  // voice id; -1 if the backend cannot play it
  void stop(int voice);

  std::vector<Played> take();  // what played since the last take()

 private:
  struct Loop {
    int voice;  // ours
    std::string clip;
    float volume;
    int backendVoice;  // the backend's, -1 without one
  };

  std::unique_ptr<AudioBackend> backend_;
  float listener_ = 1;
  int nextVoice_ = 1;
  std::vector<Played> played_;
  std::vector<Loop> loops_;  // looping sounds until they are stopped
};

}  // namespace eng
