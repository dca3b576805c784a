#pragma once
// What a page needs to redraw: the shown widget tree as the changes since the
// last look. Each shown object is a node with every property it draws; a node
// is listed again only when one of them changed, and an object that is hidden
// or gone is listed as removed.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace web {

// One shown object as the page draws it: "path", "parent" (null at a root),
// "order" (among the parent's shown children), "rect" (absolute), "image",
// "text", "button" (each null when the object has none). writeNode appends
// its JSON text to `out`; describeNode parses it back.
void writeNode(std::string& out, const eng::Object& object, const std::string& parent, int order, float x, float y);
nlohmann::json describeNode(const eng::Object& object, const std::string& parent, int order, float x, float y);

// The accessible name of a button's object: its own text, else its shown
// descendants' texts joined by " ", else its name.
std::string buttonLabel(const eng::Object& object);

class TreeChanges {
 public:
  struct Diff {
    bool full = false;                  // the first look: drop everything held
    std::vector<std::string> removed;   // paths
    std::string nodes;                  // a JSON array of the new or changed, parents first
  };
  Diff next(const eng::Engine& engine);

 private:
  struct Seen {
    std::string path;
    int children = 0;  // shown children visited so far
  };
  std::map<std::string, std::string> shown_;  // path -> what the node drew at the last look, packed
  bool first_ = true;
};

}  // namespace web
