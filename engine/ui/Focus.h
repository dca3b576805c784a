#pragma once
// Keyboard focus, one rule for every front end that has a keyboard (the
// terminal, the window, the web page). The player moves it with Tab and the
// arrows and taps the focused button with Enter or Space; on its own it moves
// only as below, so a player who only presses Enter never lands on an advert.
//
// A button can take the focus when it is shown, interactable, does something
// when tapped (a click binding or a component of its own) and is the topmost
// button at its centre (a panel's blocker hides the buttons under it).
//
// The scene says how a button takes the focus on its own with a `Focus`
// component on its object:
//
//   {"type": "Focus", "role": "main"}   // a panel's main button, an answer
//   {"type": "Focus", "role": "aside"}  // adverts, the back control
//
// and the rule, checked after every frame:
//   - a new scene (or the same one started afresh): its first main button,
//     else its first button that is not aside;
//   - main buttons that appear or change their label (a panel opens, a new
//     question shows): the first main button of the group the first of them
//     belongs to (its siblings), so a question starts at its first answer;
//   - the focused button goes (hidden, no longer interactable): as for a new
//     scene, among the buttons left;
//   - otherwise the focus stays where it is.
// No rule ever puts the focus on an aside button; only the player moves there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace eng {

class Engine;
class Object;
template <class T>
class Bind;

enum class FocusRole { Normal, Main, Aside };
enum class FocusMove { Next, Previous, Up, Down, Left, Right };

// Where a move goes among buttons whose centres are `centres` (drawing order)
// from the one at `current` (-1: none, then the first): Next and Previous go
// round in drawing order; an arrow goes to the nearest centre that way (a
// sideways step counting double) and stays put when there is none.
int focusMove(const std::vector<Vec2>& centres, int current, FocusMove move);

class Focus : public Component {
 public:
  static void describe(Bind<Focus>& b);
  FocusRole role = FocusRole::Normal;  // set in the scene; a component may change it at scene start
};

class FocusRing {
 public:
  void update(const Engine& engine);  // after every frame (before drawing the ring), and only then
  void move(FocusMove m);             // Tab, Shift-Tab, the arrows
  void next() { move(FocusMove::Next); }
  void previous() { move(FocusMove::Previous); }
  const std::string& focusedPath() const;  // "" when none
  std::optional<Vec2> tapPoint() const;  // where Enter or Space taps: the focused button's centre

 private:
  // What a later move, path or tap needs is copied here: between updates the
  // objects may be gone (a scene load ends the frame), so only update() looks
  // at them.
  struct Entry {
    const Object* object;
    std::string path;
    Vec2 centre;
    std::string label;
    FocusRole role;
  };
  static std::vector<Entry> collect(const Engine& engine);
  int fallback() const;  // index in buttons_, -1 for none

  std::vector<Entry> buttons_;  // as of the last update, in drawing order
  int focused_ = -1;  // index in buttons_
  uint64_t loads_ = 0;
  bool started_ = false;
};

}  // namespace eng
