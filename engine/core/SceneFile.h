#pragma once
// Scene files: one JSON file a scene under content/scenes/, named
// "<build index>_<slug>.json". A file is parsed and checked whole when the
// game starts, into a description that every later load of the scene builds
// from; a broken file stops the game with one message that names the file,
// the object path and the field.
//
// {
//   "name": "Menü",
//   "objects": [ OBJECT, ... ]
// }
// OBJECT:
// {
//   "name": "Play",                    unique among its siblings
//   "tag": "Music",                    optional
//   "shown": true,                     optional, default true
//   "rect": [x, y, w, h],              canvas units, relative to the parent
//   "image":  {"color": [r,g,b,a], "asset": "butonBg"},
//   "text":   {"text": "…", "size": 56, "color": [r,g,b,a], "align": "left|centre|right", "bold": false},
//   "button": {"interactable": true, "onClick": [
//                {"target": "Canvas/Nav", "component": "MenüKontrol", "method": "LevelYukle", "arg": 2}]},
//   "sound":  {"clip": "sounds/click.wav", "volume": 1, "loop": false, "playOnStart": false},
//   "components": [ {"type": "CevapBtn", "sk": "Canvas/Game", "hangiButon": "A"} ],
//   "children": [ OBJECT, ... ]
// }
// A component's other keys are its scene-set fields. A reference is the path
// of an object from the scene's root ("Canvas/Answers/A"); a reference to a
// component names the object that carries it (the field says which type); a
// list of references is an array of paths; null leaves a reference empty; a
// list of numbers (keyframe times, say) is an array of numbers. Every
// reference a component declares must be given, except those its table marks
// optional.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace eng {

struct ObjectDesc;

struct BindingDesc {
  std::string target;  // object path
  const TypeInfo* type = nullptr;
  const ActionInfo* action = nullptr;
  std::variant<std::monostate, int, std::string> arg;
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  std::vector<std::pair<const FieldInfo*, FieldValue>> fields;  // references still as paths
};

struct ObjectDesc {
  std::string name, tag;
  bool shown = true;
  Rect rect;
  std::optional<Image> image;
  std::optional<Text> text;
  std::optional<Button> button;  // without its bindings
  std::vector<BindingDesc> onClick;
  std::optional<Sound> sound;
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
};

struct SceneDesc {
  std::string file;  // for messages
  std::string name;
  std::vector<ObjectDesc> objects;
};

// Parses and checks one scene file's text against the registry. On failure
// returns nullopt and sets `error` to "<file>: <object path>: <field>: <what>".
std::optional<SceneDesc> parseScene(const std::string& text, const std::string& file,
                                    const Registry& types, std::string& error);

struct SceneEntry {
  std::string file;  // full path
  std::shared_ptr<const SceneDesc> desc;
};

// One scene file's name (a path, for messages) and its text.
struct SceneText {
  std::string file;
  std::string text;
};

// Parses and checks the scene files whose names ("<index>_<slug>.json", in any
// folder) carry their build indices; the indices must run 0, 1, 2 … with no
// gap, and other names are left out. `where` names the set in messages (the
// folder). On failure returns nullopt with the message in `error`.
std::optional<std::vector<SceneEntry>> loadSceneTable(const std::vector<SceneText>& files, const std::string& where,
                                                      const Registry& types, std::string& error);

// Reads every "<index>_*.json" in `dir` and loads them as above
// (SceneFolder.cpp: a build without a file system leaves it out).
std::optional<std::vector<SceneEntry>> loadSceneTable(const std::string& dir, const Registry& types,
                                                      std::string& error);

}  // namespace eng
