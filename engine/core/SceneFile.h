#pragma once
// Scene files: one JSON file a scene under content/scenes/, named
// "<build index>_<slug>.json". A folder of them is parsed and checked whole
// when the game starts, into descriptions that every later load of a scene
// builds from; a broken file stops the game with one message that names the
// file, the object path and the field. Scene files built into a program
// were checked so when it was built (tools/scenecheck): each is parsed at
// its first load instead, so a start parses only the first scene.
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

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace eng {

// The JSON value a scene file is read into: a small tree that answers the
// loader's questions under the names and with the meanings of the JSON
// library's own tree (an object's members in key order, a repeated key's
// last value kept, whole numbers as signed or unsigned 64-bit when they fit),
// filled as the library's strict reader walks the text, without the map
// nodes of the library's own tree. A text it refuses is refused as the
// library refuses it, and the library says why.
class SceneJson {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };
  struct Member;

  // The value of the whole text, or nullopt if it is not one JSON value.
  // Nesting is not limited here: the loader checks it first.
  static std::optional<SceneJson> read(std::string_view text);

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_boolean() const { return kind_ == Kind::Bool; }
  bool is_number() const { return kind_ == Kind::Int || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
  bool is_number_integer() const { return kind_ == Kind::Int || kind_ == Kind::Unsigned; }
  bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
  bool is_string() const { return kind_ == Kind::String; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_object() const { return kind_ == Kind::Object; }

  // A number as T (as the library converts it), or a text's copy.
  template <typename T>
  T get() const {
    if constexpr (std::is_same_v<T, std::string>) {
      return text_;
    } else {
      switch (kind_) {
        case Kind::Int: return static_cast<T>(int_);
        case Kind::Unsigned: return static_cast<T>(unsigned_);
        case Kind::Float: return static_cast<T>(float_);
        default: return static_cast<T>(bool_);
      }
    }
  }
  template <typename T>
  const std::string& get_ref() const { return text_; }

  // An array's elements.
  std::size_t size() const { return elements_.size(); }
  const SceneJson& operator[](std::size_t i) const { return elements_[i]; }
  std::vector<SceneJson>::const_iterator begin() const { return elements_.begin(); }
  std::vector<SceneJson>::const_iterator end() const { return elements_.end(); }

  // An object's members, by key; the member with this key, or null.
  const std::vector<Member>& items() const;
  const SceneJson* member(std::string_view key) const;

 private:
  friend class SceneJsonReader;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  int64_t int_ = 0;
  uint64_t unsigned_ = 0;
  double float_ = 0;
  std::string text_;
  std::vector<SceneJson> elements_;
  std::vector<Member> members_;
};

struct SceneJson::Member {
  std::string name;
  SceneJson json;
  const std::string& key() const { return name; }
  const SceneJson& value() const { return json; }
};

inline const std::vector<SceneJson::Member>& SceneJson::items() const { return members_; }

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
  std::shared_ptr<const SceneDesc> desc;  // null until parsed (a built-in scene before its first load)
  std::string text;                       // the file's text while it is not parsed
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

// The scene files built into a program, checked when it was built: their
// indices are checked as above, the first scene is parsed, the others are
// left to their first load (parseSceneEntry).
std::optional<std::vector<SceneEntry>> loadBuiltInSceneTable(const std::vector<SceneText>& files,
                                                             const std::string& where, const Registry& types,
                                                             std::string& error);

// Parses an entry left unparsed; false, with the message in `error`, if it is broken.
bool parseSceneEntry(SceneEntry& entry, const Registry& types, std::string& error);

// Reads every "<index>_*.json" in `dir` and loads them as above
// (SceneFolder.cpp: a build without a file system leaves it out).
std::optional<std::vector<SceneEntry>> loadSceneTable(const std::string& dir, const Registry& types,
                                                      std::string& error);

}  // namespace eng
