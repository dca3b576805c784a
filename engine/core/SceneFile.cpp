#include "engine/core/SceneFile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace eng {

using nlohmann::json;

namespace {

// Thrown inside the parser only; parseScene turns it into the one message.
struct SceneError {
  std::string where;  // object path, or "" for the file itself
  std::string field;  // "" when the object itself is at fault
  std::string what;
};

[[noreturn]] void fail(const std::string& where, const std::string& field, const std::string& what) {
  throw SceneError{where, field, what};
}

const char* kindWord(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::Bool: return "true or false";
    case FieldKind::String: return "a text";
    case FieldKind::Asset: return "an image asset name";
    case FieldKind::Color: return "a colour [r, g, b, a] with components 0..1";
    case FieldKind::Enum: return "one of the names";
    case FieldKind::ObjectRef: return "an object path";
    case FieldKind::TextRef: return "the path of an object with a text";
    case FieldKind::ButtonRef: return "the path of an object with a button";
    case FieldKind::ImageRef: return "the path of an object with an image";
    case FieldKind::SoundRef: return "the path of an object with a sound";
    case FieldKind::ComponentRef: return "the path of an object with the component";
    case FieldKind::ObjectList: return "a list of object paths";
    case FieldKind::ButtonList: return "a list of paths of objects with a button";
    case FieldKind::TextList: return "a list of paths of objects with a text";
    case FieldKind::FloatList: return "a list of numbers";
    case FieldKind::IntList:
    case FieldKind::StringList: return "a value set by code";
  }
  return "a value";
}

// A reference the second pass must find in the finished tree.
struct PendingRef {
  std::string where, field, path;
  FieldKind kind;
  std::string componentType;  // for ComponentRef and bindings
};

class Parser {
 public:
  Parser(const Registry& types) : types_(types) {}

  SceneDesc parse(const json& root) {
    SceneDesc scene;
    if (!root.is_object()) fail("", "", "the file must hold a JSON object");
    for (auto& [key, _] : root.items())
      if (key != "name" && key != "objects") fail("", key, "unknown key");
    if (!root.contains("name") || !root["name"].is_string() || root["name"].get<std::string>().empty())
      fail("", "name", "expected the scene's name, a non-empty text");
    scene.name = root["name"];
    if (!root.contains("objects") || !root["objects"].is_array())
      fail("", "objects", "expected a list of objects");
    scene.objects = objects(root["objects"], "");
    for (auto& d : scene.objects) index(d, "");
    for (auto& r : refs_) check(r);
    return scene;
  }

 private:
  std::vector<ObjectDesc> objects(const json& list, const std::string& parentPath) {
    std::vector<ObjectDesc> out;
    std::set<std::string> names;
    for (auto& j : list) {
      ObjectDesc d = object(j, parentPath);
      if (!names.insert(d.name).second)
        fail(join(parentPath, d.name), "name", "another object of the same parent has this name");
      out.push_back(std::move(d));
    }
    return out;
  }

  static std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  }

  ObjectDesc object(const json& j, const std::string& parentPath) {
    const std::string anon = join(parentPath, "?");
    if (!j.is_object()) fail(anon, "", "expected an object");
    if (!j.contains("name") || !j["name"].is_string()) fail(anon, "name", "expected a text");
    ObjectDesc d;
    d.name = j["name"];
    if (d.name.empty() || d.name.find('/') != std::string::npos)
      fail(anon, "name", "a name must be non-empty and hold no '/'");
    const std::string path = join(parentPath, d.name);
    static const std::set<std::string> kKeys = {"name", "tag", "shown", "rect", "image", "text",
                                                "button", "sound", "components", "children"};
    for (auto& [key, _] : j.items())
      if (!kKeys.count(key)) fail(path, key, "unknown key");
    if (j.contains("tag")) d.tag = str(j["tag"], path, "tag");
    if (j.contains("shown")) d.shown = boolean(j["shown"], path, "shown");
    if (j.contains("rect")) d.rect = rect(j["rect"], path);
    if (j.contains("image")) d.image = image(j["image"], path);
    if (j.contains("text")) d.text = text(j["text"], path);
    if (j.contains("button")) button(j["button"], path, d);
    if (j.contains("sound")) d.sound = sound(j["sound"], path);
    if (j.contains("components")) {
      if (!j["components"].is_array()) fail(path, "components", "expected a list");
      for (auto& c : j["components"]) d.components.push_back(component(c, path));
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) fail(path, "children", "expected a list of objects");
      d.children = objects(j["children"], path);
    }
    return d;
  }

  static void keys(const json& j, const std::string& path, const std::string& what,
                   std::initializer_list<const char*> allowed) {
    if (!j.is_object()) fail(path, what, "expected an object");
    for (auto& item : j.items()) {
      // A named copy, not a structured binding: clang before 16 cannot capture those.
      const std::string& key = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
        fail(path, what + "." + key, "unknown key");
    }
  }

  static std::string str(const json& j, const std::string& path, const std::string& field) {
    if (!j.is_string()) fail(path, field, "expected a text");
    return j.get<std::string>();
  }
  static bool boolean(const json& j, const std::string& path, const std::string& field) {
    if (!j.is_boolean()) fail(path, field, "expected true or false");
    return j.get<bool>();
  }
  static double number(const json& j, const std::string& path, const std::string& field) {
    if (!j.is_number()) fail(path, field, "expected a number");
    return j.get<double>();
  }
  static Rect rect(const json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 4 || !std::all_of(j.begin(), j.end(), [](auto& v) { return v.is_number(); }))
      fail(path, "rect", "expected [x, y, w, h]");
    Rect r{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    if (r.w < 0 || r.h < 0) fail(path, "rect", "width and height must not be negative");
    return r;
  }
  static Color color(const json& j, const std::string& path, const std::string& field) {
    bool ok = j.is_array() && j.size() == 4 && std::all_of(j.begin(), j.end(), [](auto& v) {
                return v.is_number() && v.template get<double>() >= 0 && v.template get<double>() <= 1;
              });
    if (!ok) fail(path, field, "expected a colour [r, g, b, a] with components 0..1");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  }
  static Image image(const json& j, const std::string& path) {
    keys(j, path, "image", {"color", "asset"});
    Image im;
    if (j.contains("color")) im.color = color(j["color"], path, "image.color");
    if (j.contains("asset")) im.asset = str(j["asset"], path, "image.asset");
    return im;
  }
  static Text text(const json& j, const std::string& path) {
    keys(j, path, "text", {"text", "size", "color", "align", "bold"});
    Text t;
    if (j.contains("text")) t.text = str(j["text"], path, "text.text");
    if (j.contains("size")) {
      t.size = static_cast<float>(number(j["size"], path, "text.size"));
      if (t.size <= 0) fail(path, "text.size", "expected a size above 0");
    }
    if (j.contains("color")) t.color = color(j["color"], path, "text.color");
    if (j.contains("align")) {
      std::string a = str(j["align"], path, "text.align");
      if (a == "left") t.align = Align::Left;
      else if (a == "centre" || a == "center") t.align = Align::Centre;
      else if (a == "right") t.align = Align::Right;
      else fail(path, "text.align", "expected left, centre or right");
    }
    if (j.contains("bold")) t.bold = boolean(j["bold"], path, "text.bold");
    return t;
  }
  static Sound sound(const json& j, const std::string& path) {
    keys(j, path, "sound", {"clip", "volume", "loop", "playOnStart"});
    Sound s;
    if (!j.contains("clip")) fail(path, "sound.clip", "expected the clip's asset path");
    s.clip = str(j["clip"], path, "sound.clip");
    if (s.clip.empty()) fail(path, "sound.clip", "expected the clip's asset path");
    if (j.contains("volume")) {
      s.volume = static_cast<float>(number(j["volume"], path, "sound.volume"));
      if (s.volume < 0 || s.volume > 1) fail(path, "sound.volume", "expected a volume 0..1");
    }
    if (j.contains("loop")) s.loop = boolean(j["loop"], path, "sound.loop");
    if (j.contains("playOnStart")) s.playOnStart = boolean(j["playOnStart"], path, "sound.playOnStart");
    return s;
  }

  void button(const json& j, const std::string& path, ObjectDesc& d) {
    keys(j, path, "button", {"interactable", "onClick"});
    Button b;
    if (j.contains("interactable")) b.interactable = boolean(j["interactable"], path, "button.interactable");
    d.button = b;
    if (!j.contains("onClick")) return;
    if (!j["onClick"].is_array()) fail(path, "button.onClick", "expected a list of bindings");
    int i = 0;
    for (auto& c : j["onClick"]) {
      std::string field = "button.onClick[" + std::to_string(i++) + "]";
      keys(c, path, field, {"target", "component", "method", "arg"});
      BindingDesc bd;
      if (!c.contains("target")) fail(path, field + ".target", "expected an object path");
      bd.target = str(c["target"], path, field + ".target");
      if (!c.contains("component")) fail(path, field + ".component", "expected a component type");
      std::string type = str(c["component"], path, field + ".component");
      bd.type = types_.find(type);
      if (!bd.type) fail(path, field + ".component", "unknown component type \"" + type + "\"");
      if (!c.contains("method")) fail(path, field + ".method", "expected a method name");
      std::string method = str(c["method"], path, field + ".method");
      bd.action = bd.type->action(method);
      if (!bd.action) fail(path, field + ".method", type + " has no button action \"" + method + "\"");
      const bool hasArg = c.contains("arg");
      switch (bd.action->arg) {
        case ArgKind::None:
          if (hasArg) fail(path, field + ".arg", type + "." + method + " takes no argument");
          break;
        case ArgKind::Int:
          if (!hasArg || !c["arg"].is_number_integer() || c["arg"].get<int64_t>() < INT32_MIN ||
              c["arg"].get<int64_t>() > INT32_MAX)
            fail(path, field + ".arg", type + "." + method + " takes an integer");
          bd.arg = c["arg"].get<int>();
          break;
        case ArgKind::String:
          if (!hasArg || !c["arg"].is_string()) fail(path, field + ".arg", type + "." + method + " takes a text");
          bd.arg = c["arg"].get<std::string>();
          break;
      }
      refs_.push_back({path, field + ".target", bd.target, FieldKind::ComponentRef, type});
      d.onClick.push_back(std::move(bd));
    }
  }

  ComponentDesc component(const json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      fail(path, "components", "each component needs a \"type\"");
    ComponentDesc cd;
    std::string type = j["type"];
    cd.type = types_.find(type);
    if (!cd.type) fail(path, "components", "unknown component type \"" + type + "\"");
    for (auto& [key, value] : j.items()) {
      if (key == "type") continue;
      const std::string field = type + "." + key;
      const FieldInfo* f = cd.type->field(key);
      if (!f) fail(path, field, "no such field");
      if (!f->sceneSet) fail(path, field, "this field is set by the component's code, not by the scene");
      checkValue(*f, value, path, field);
      cd.fields.emplace_back(f, value);
    }
    for (auto& f : cd.type->fields) {
      if (!f.sceneSet || f.optional || !isReference(f.kind)) continue;
      const bool given = j.contains(f.name) && !j[f.name].is_null();
      if (!given) fail(path, type + "." + f.name, std::string("not set: expected ") + kindWord(f.kind));
    }
    return cd;
  }

  static bool isReference(FieldKind k) {
    switch (k) {
      case FieldKind::ObjectRef:
      case FieldKind::TextRef:
      case FieldKind::ButtonRef:
      case FieldKind::ImageRef:
      case FieldKind::SoundRef:
      case FieldKind::ComponentRef:
      case FieldKind::ObjectList:
      case FieldKind::ButtonList:
      case FieldKind::TextList: return true;
      default: return false;
    }
  }

  void checkValue(const FieldInfo& f, const json& v, const std::string& path, const std::string& field) {
    auto expect = [&](bool ok) {
      if (!ok) fail(path, field, std::string("expected ") + kindWord(f.kind));
    };
    switch (f.kind) {
      case FieldKind::Int:
        expect(v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX);
        break;
      case FieldKind::Float: expect(v.is_number()); break;
      case FieldKind::Bool: expect(v.is_boolean()); break;
      case FieldKind::String:
      case FieldKind::Asset: expect(v.is_string()); break;
      case FieldKind::Color: color(v, path, field); break;
      case FieldKind::Enum: {
        bool ok = v.is_string() &&
                  std::find(f.enumNames.begin(), f.enumNames.end(), v.get<std::string>()) != f.enumNames.end();
        if (!ok) {
          std::string names;
          for (auto& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
          fail(path, field, "expected one of " + names);
        }
        break;
      }
      case FieldKind::ObjectRef:
      case FieldKind::TextRef:
      case FieldKind::ButtonRef:
      case FieldKind::ImageRef:
      case FieldKind::SoundRef:
      case FieldKind::ComponentRef:
        expect(v.is_string() || v.is_null());
        if (v.is_string())
          refs_.push_back({path, field, v.get<std::string>(), f.kind, f.componentType ? f.componentType() : ""});
        break;
      case FieldKind::ObjectList:
      case FieldKind::ButtonList:
      case FieldKind::TextList: {
        expect(v.is_array() && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_string(); }));
        FieldKind one = f.kind == FieldKind::ButtonList ? FieldKind::ButtonRef
                        : f.kind == FieldKind::TextList ? FieldKind::TextRef
                                                        : FieldKind::ObjectRef;
        int i = 0;
        for (auto& e : v) refs_.push_back({path, field + "[" + std::to_string(i++) + "]", e, one, ""});
        break;
      }
      case FieldKind::FloatList:
        expect(v.is_array() && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); }));
        break;
      case FieldKind::IntList:
      case FieldKind::StringList: expect(false); break;
    }
  }

  void index(const ObjectDesc& d, const std::string& parentPath) {
    std::string path = join(parentPath, d.name);
    byPath_[path] = &d;
    for (auto& c : d.children) index(c, path);
  }

  void check(const PendingRef& r) {
    auto it = byPath_.find(r.path);
    if (it == byPath_.end()) fail(r.where, r.field, "no object at \"" + r.path + "\"");
    const ObjectDesc& d = *it->second;
    auto need = [&](bool has, const char* what) {
      if (!has) fail(r.where, r.field, "the object at \"" + r.path + "\" has no " + what);
    };
    switch (r.kind) {
      case FieldKind::TextRef: need(d.text.has_value(), "text"); break;
      case FieldKind::ButtonRef: need(d.button.has_value(), "button"); break;
      case FieldKind::ImageRef: need(d.image.has_value(), "image"); break;
      case FieldKind::SoundRef: need(d.sound.has_value(), "sound"); break;
      case FieldKind::ComponentRef:
        need(std::any_of(d.components.begin(), d.components.end(),
                         [&](const ComponentDesc& c) { return c.type->name == r.componentType; }),
             (r.componentType + " component").c_str());
        break;
      default: break;
    }
  }

  const Registry& types_;
  std::vector<PendingRef> refs_;
  std::map<std::string, const ObjectDesc*> byPath_;
};

}  // namespace

std::optional<SceneDesc> parseScene(const std::string& text, const std::string& file, const Registry& types,
                                    std::string& error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {  // parse_error, and out_of_range for a number too large for a double
    error = file + ": bad JSON: " + e.what();
    return std::nullopt;
  }
  try {
    SceneDesc scene = Parser(types).parse(root);
    scene.file = file;
    return scene;
  } catch (const SceneError& e) {
    error = file + ": " + (e.where.empty() ? "(scene)" : e.where) + ": " + (e.field.empty() ? "(object)" : e.field) +
            ": " + e.what;
    return std::nullopt;
  }
}

namespace {

// The build index of a scene file's name ("3_level.json" -> 3), or -1.
int sceneIndex(const std::string& file) {
  const std::string name = file.substr(file.find_last_of('/') + 1);
  if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) return -1;
  int index = -1;
  auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (err != std::errc() || end == name.data() + name.size() || *end != '_' || index < 0) return -1;
  return index;
}

}  // namespace

std::optional<std::vector<SceneEntry>> loadSceneTable(const std::vector<SceneText>& files, const std::string& where,
                                                      const Registry& types, std::string& error) {
  std::map<int, const SceneText*> byIndex;
  for (auto& f : files) {
    const int index = sceneIndex(f.file);
    if (index < 0) continue;
    if (!byIndex.emplace(index, &f).second) {
      error = where + ": two scene files have the build index " + std::to_string(index);
      return std::nullopt;
    }
  }
  if (byIndex.empty()) {
    error = where + ": no scene files (expected 0_<name>.json, 1_<name>.json, ...)";
    return std::nullopt;
  }
  std::vector<SceneEntry> table;
  for (auto& [index, f] : byIndex) {
    if (index != static_cast<int>(table.size())) {
      error = where + ": no scene file for build index " + std::to_string(table.size());
      return std::nullopt;
    }
    auto desc = parseScene(f->text, f->file, types, error);
    if (!desc) return std::nullopt;
    table.push_back({f->file, std::make_shared<const SceneDesc>(std::move(*desc))});
  }
  return table;
}

}  // namespace eng
