#pragma once
// What a page needs to redraw: the shown widget tree as the changes since the
// last look. Each shown object is a node with every property it draws; a node
// is listed again only when one of them changed, and an object that is hidden
// or gone is listed as removed.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Language.h"
#include "engine/core/Types.h"
#include "engine/core/Widgets.h"
#include "frontends/driver/JsonText.h"

namespace eng {
class Engine;
class Keyframes;
class Object;
}  // namespace eng

namespace web {

// A figure of a node (a rect's, a colour's, a size) as it is; it is written
// rounded (driver::rounded), and two figures are equal when they are written
// alike.
struct Figure {
  float v = 0;
  // Mostly a figure is as it was; the rounding is for those that moved.
  bool operator==(const Figure& other) const { return v == other.v || driver::rounded(v) == driver::rounded(other.v); }
};

// A phase of a motion: a clock, so a later look at the same motion is the
// same motion whatever its phase; a listing tells the phase as of its look.
struct Phase {
  float v = 0;
  bool operator==(const Phase&) const { return true; }
};

// One shown object as the page draws it: every value its node's JSON holds
// but its path and parent. Two views are equal exactly when their JSON is
// (but for a motion's phase, which runs on), so a node is listed again
// exactly when the page would draw it otherwise.
// A part the object lacks is false and its values are left empty.
struct NodeView {
  using Figures = std::array<Figure, 4>;

  int order = 0;  // among the parent's shown children
  Figures rect{};  // absolute
  bool image = false;
  std::string asset;
  Figures imageColor{};
  bool text = false;
  std::string words;
  Figure size;
  Figures textColor{};
  eng::Align align = eng::Align::Centre;
  bool bold = false;
  bool heading = false;  // a scene's or a panel's title (engine/ui/Spoken.h)
  bool spoken = false;   // a screen reader says `said` instead of the words
  std::string said;
  bool button = false;
  bool interactable = false;
  std::string label;
  // A Keyframes animation the page plays itself (pageMotion): `rect` and the
  // image's colour are then where its tracks start from, as authored.
  bool motion = false;
  std::vector<float> times, xs, ys, scales, alphas;
  Figure duration;
  bool loops = false;
  bool running = false;  // false while game time stands still (an advert shows)
  Phase at;              // seconds into the cycle

  bool operator==(const NodeView&) const = default;
};

// The Keyframes of `object` that the page plays itself, on its compositor,
// rather than drawing each frame's rect: a moving one on an image alone (no
// text, no button, no shown child), which a transform and an opacity draw as
// the engine does. nullptr for any other object.
const eng::Keyframes* pageMotion(const eng::Object& object);

// What `object`, shown at (x, y) on the canvas as its parent's `order`th
// shown child, draws; `language`: the player's, for the names a screen
// reader says. Fills `view` in place (its strings keep their room).
void viewNode(NodeView& view, const eng::Object& object, int order, float x, float y,
              eng::Language language);

// Appends the node's JSON (as Exports.h describes it) to `out`; `parent` is
// "" at a root.
void writeNode(std::string& out, const NodeView& view, const std::string& path, const std::string& parent);

// The accessible name of a button's object: the back control's is "Back" in
// `language`; any other's is its own text, else its shown descendants' texts
// joined by " ", else its name.
std::string buttonLabel(const eng::Object& object, eng::Language language);

class TreeChanges {
 public:
  struct Diff {
    bool full = false;                  // the first look: drop everything held
    bool buttons = false;               // a node with a button is new, changed or removed (or full)
    std::vector<std::string> removed;   // paths, sorted
    std::string nodes;                  // a JSON array of the new or changed, parents first
  };
  Diff next(const eng::Engine& engine, eng::Language language);  // the player's language

 private:
  // A shown object as of a look, in the walk's order. Each look keeps its own
  // list; a node found again swaps its strings over, so nothing is copied.
  struct Node {
    const eng::Object* object = nullptr;
    int parent = -1;   // index in the same list, -1 at a root
    int children = 0;  // shown children visited so far
    int before = -1;   // the node of the last look with the same path, -1 for none
    std::string path;
    // As of that look; held apart, so that handing it from look to look
    // moves a pointer, not the view's strings and lists.
    std::unique_ptr<NodeView> drawn = std::make_unique<NodeView>();
  };
  void visit(const eng::Object& object, float x, float y, int up, int& roots, Diff& diff);
  int lastLook(const eng::Object& object, int index, int up);  // -1 when the path is new
  bool samePath(const Node& before, const eng::Object& object, int up) const;

  std::vector<Node> now_, last_;
  std::size_t nowCount_ = 0, lastCount_ = 0;
  std::vector<unsigned char> taken_;  // per node of the last look: matched in this one
  int shift_ = 0;       // where the last match was found, against its index now
  std::unique_ptr<NodeView> view_ = std::make_unique<NodeView>();  // the object visited, as it is now
  bool first_ = true;
  eng::Language language_ = eng::Language::English;  // the language of this look's names
};

}  // namespace web
