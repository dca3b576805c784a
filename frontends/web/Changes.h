#pragma once
// What a page needs to redraw: the shown widget tree as the changes since the
// last look. Each shown object is a node with every property it draws; a node
// is listed again only when one of them changed, and an object that is hidden
// or gone is listed as removed.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Language.h"
#include "engine/core/Types.h"
#include "engine/core/Widgets.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace web {

// One shown object as the page draws it: "path", "parent" (null at a root),
// "order" (among the parent's shown children), "rect" (absolute), "image",
// "text", "button" (each null when the object has none). writeNode appends
// its JSON text to `out`; describeNode parses it back. `language`: the
// player's, for the names a screen reader says.
void writeNode(std::string& out, const eng::Object& object, const std::string& parent, int order, float x, float y,
               eng::Language language);
nlohmann::json describeNode(const eng::Object& object, const std::string& parent, int order, float x, float y,
                            eng::Language language);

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
  // What a node drew at a look: every value its JSON holds, unrounded.
  struct Drawn {
    int order = 0;
    eng::Rect rect;  // absolute
    bool image = false, text = false, button = false;
    std::string asset;
    eng::Color imageColor;
    std::string words;
    float size = 0;
    eng::Color textColor;
    eng::Align align = eng::Align::Centre;
    bool bold = false;
    bool interactable = false;
    std::string label;
  };
  // A shown object as of a look, in the walk's order. Each look keeps its own
  // list; a node found again swaps its strings over, so nothing is copied.
  struct Node {
    const eng::Object* object = nullptr;
    int parent = -1;   // index in the same list, -1 at a root
    int children = 0;  // shown children visited so far
    int before = -1;   // the node of the last look with the same path, -1 for none
    std::string path;
    Drawn drawn;
  };
  void visit(const eng::Object& object, float x, float y, int up, int& roots, Diff& diff);
  int lastLook(const eng::Object& object, int index, int up);  // -1 when the path is new
  bool samePath(const Node& before, const eng::Object& object, int up) const;

  std::vector<Node> now_, last_;
  std::size_t nowCount_ = 0, lastCount_ = 0;
  std::vector<unsigned char> taken_;  // per node of the last look: matched in this one
  int shift_ = 0;       // where the last match was found, against its index now
  std::string label_;   // a button's label as it is now, compared with the last
  bool first_ = true;
  eng::Language language_ = eng::Language::English;  // the language of this look's names
};

}  // namespace web
