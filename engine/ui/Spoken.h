#pragma once
// How a screen reader hears an object's text, for a front end that has one
// (the web page). The scene says it on the text's object:
//
//   {"type": "Spoken", "as": "heading"}  // a scene's or a panel's title
//   {"type": "Spoken", "as": "gold"}     // a gold balance: "100" is said "100 gold"
//
// The words are the player's (FrontWords::gold); the window and the terminal
// draw the text as it is.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Language.h"

namespace eng {

template <class T>
class Bind;
class Object;

enum class SpokenAs { Heading, Gold };

class Spoken : public Component {
 public:
  static void describe(Bind<Spoken>& b);
  SpokenAs as = SpokenAs::Heading;  // set in the scene
};

// What a screen reader says for `text` shown on `object`, in `language`,
// where the scene says it other than as it reads; nullopt otherwise.
std::optional<std::string> spokenText(const Object& object, const std::string& text, Language language);

}  // namespace eng
