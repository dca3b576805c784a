#pragma once
// A headless player for the soak. Seeded, it plays the real game through the
// engine the way players do: it taps the buttons it sees (and now and then a
// random point), presses back, waits for moments of random length, watches or
// closes the adverts put in front of it. Each time it enters a scene it takes
// on a mood: careless (wanders off, waits long, guesses) or focused (stays
// in the game and mostly knows the answer), so long level games, unlocked
// levels and survival runs to the answer cap all happen.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Host.h"
#include "soak/SceneMap.h"

namespace soak {

struct Event {
  enum Kind { TapButton, TapPoint, Back, Wait, AdWatch, AdClose } kind = Wait;
  eng::Object* button = nullptr;  // TapButton: the object tapped
  eng::Vec2 point;                // TapButton, TapPoint
  int frames = 1;                 // Wait
  double step = 1.0 / 60.0;       // Wait: seconds a frame (may exceed the engine's clamp)
};

const char* kindName(Event::Kind kind);

class Player {
 public:
  Player(eng::Host& host, const SceneMap& map, uint64_t seed);

  // Picks the next event from what the screen shows now.
  Event next();
  // Carries it out: one frame for a tap, the back key or an advert, `frames`
  // frames for a wait.
  void play(const Event& event);

  // Text of an event for a trace: kind and the tapped path or point. Call it
  // before play(): a tap may load a scene and destroy the button.
  std::string describe(const Event& event) const;

 private:
  struct Mood {
    double skill;      // chance to pick the right answer button
    double navWeight;  // weight of a button that leaves the scene, against 1 for the others
    double back;       // chance of the back key per event
    double longWait;   // chance of a wait long enough to run a survival clock out
  };

  void collect(eng::Object& object, eng::Vec2 origin);
  std::string rightLetter();
  void newMood();
  double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  eng::Host& host_;
  const SceneMap& map_;
  std::mt19937_64 rng_;
  Mood mood_{};
  int moodScene_ = -1;
  std::vector<eng::Object*> shown_;   // shown buttons of the current pick
  std::vector<double> weights_;
  std::vector<eng::Object*> answers_;  // of those, the answer buttons "A".."D"
  // The bank's answer letters by language code: they never change, so they
  // are read once.
  std::map<int, std::vector<std::string>> answersByLanguage_;
};

}  // namespace soak
