#pragma once
// What a screen reader is told as it happens, for a front end that has one
// (the web page's live region). The scene marks a text's object:
//
//   {"type": "Announce", "when": "changed"}
//       // its text, each time it changes while shown (the survival score)
//   {"type": "Announce", "when": "seconds", "every": 10, "last": 5,
//    "caption": "Canvas/TimeCaption"}
//       // its text read as seconds (a clock such as "49.9" or "49,9"), said
//       // as the caption's text and the whole seconds ("Time left 50") when
//       // the clock runs down to a multiple of `every` or to one of the last
//       // `last` seconds; never at zero or below, never when time is added
//
// Nothing is said of what a scene shows when it starts, nor of an object
// when it appears (a panel that opens is read by the front end as a whole).
// The texts are the scene's own, so in the player's language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Engine;
class Object;
struct Text;
template <class T>
class Bind;

enum class AnnounceWhen { Changed, Seconds };

class Announce : public Component {
 public:
  static void describe(Bind<Announce>& b);
  AnnounceWhen when = AnnounceWhen::Changed;  // set in the scene
  int32_t every = 0;        // seconds: said at each multiple of this (0: none)
  int32_t last = 0;         // seconds: and at each of the last this many
  Text* caption = nullptr;  // seconds: said before the figure (optional)
};

// The whole seconds a clock's text shows, rounded up as a player counts down
// ("49.1" and "50.0" are 50, "0.0" is 0, "-0.5" is 0); nullopt for a text that
// is not a number with an optional '.' or ',' and digits after it.
std::optional<int> wholeSecondsLeft(std::string_view text);

class Announcer {
 public:
  // After the frames run since the last call (every frame, or every few):
  // what to say now, one text an object, in drawing order. A clock that ran
  // past a mark between two calls is said at the seconds it shows.
  std::vector<std::string> update(const Engine& engine);

 private:
  struct Heard {
    const Object* object;
    std::string text;
  };
  std::vector<Heard> heard_;  // the announced objects shown at the last call
  uint64_t loads_ = 0;
  bool started_ = false;
};

}  // namespace eng
