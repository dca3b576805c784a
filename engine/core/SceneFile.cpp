/*
 * Turns the text of scene files into checked scene descriptions and puts them in a table ordered
 * by build index. A text passes a nesting count, then becomes a light JSON tree, from which the
 * parser builds the description while queueing each reference to another object. Those references
 * are looked up only when the whole tree stands, since an object may name one that comes later in
 * the file. The first refusal ends the work and reaches the caller as one line of text. A table is
 * either parsed whole at once, or only its first scene, the others keeping their text until they
 * are asked for.
 */
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

// The loader runs where exceptions are not at hand (the browser build): the
// JSON is parsed with exceptions off, every value is checked before it is
// read, and a refusal travels back as a return value.

namespace eng {

// Builds a SceneJson as nlohmann-json's strict reader walks the text: the
// library reads (its grammar, its numbers, its UTF-8 and escape rules, a
// byte order mark skipped), this keeps only what the loader asks of the tree,
// without the library's map nodes. Only the innermost open list or object
// grows while the text is read, so the pointers to the open ones stay valid.
class SceneJsonReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit SceneJsonReader(SceneJson& root) : root_(root) {}

  // Each value event sets the kind and the payload of the slot put() returns, then yields true
  // through the comma operator; false would stop the library's parse.
  bool null() override { return put(SceneJson::Kind::Null), true; }
  bool boolean(bool b) override { return put(SceneJson::Kind::Bool).bool_ = b, true; }
  bool number_integer(number_integer_t n) override { return put(SceneJson::Kind::Int).int_ = n, true; }
  bool number_unsigned(number_unsigned_t n) override { return put(SceneJson::Kind::Unsigned).unsigned_ = n, true; }
  bool number_float(number_float_t d, const string_t&) override { return put(SceneJson::Kind::Float).float_ = d, true; }
  bool string(string_t& s) override { return put(SceneJson::Kind::String).text_ = std::move(s), true; }
  bool binary(binary_t&) override { return false; }  // not in a JSON text
  // The new object's slot goes on the stack, so the events that follow land inside it until
  // end_object() pops it. Lists do the same.
  bool start_object(std::size_t) override { return open_.push_back(&put(SceneJson::Kind::Object)), true; }
  // Only the name is stored here; the value comes with the next event, which put() writes into
  // this last member.
  bool key(string_t& k) override { return open_.back()->members_.emplace_back().name = std::move(k), true; }
  bool end_object() override {
    // In key order, a repeated key keeping its last value, as a std::map
    // filled member by member holds them. An object has a handful of
    // members: sorted in place (stable, without std::stable_sort's buffer).
    auto& members = open_.back()->members_;
    // Insertion sort with a strict comparison: members of equal name never swap, so they stay in
    // file order. The pass below needs that to know which of them came last.
    for (std::size_t i = 1; i < members.size(); ++i)
      for (std::size_t j = i; j > 0 && members[j].name < members[j - 1].name; --j) std::swap(members[j], members[j - 1]);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      // With {"b":1, "a":2, "a":3} the sorted members are a:2, a:3, b:1. The second a overwrites
      // the first and `kept` stays 1; b then moves from place 2 to place 1, leaving a:3, b:1. The
      // `kept != i` test avoids moving a member onto itself.
      if (kept > 0 && members[kept - 1].name == members[i].name) members[kept - 1] = std::move(members[i]);
      else if (kept != i) members[kept++] = std::move(members[i]);
      else ++kept;
    }
    // Cuts off the tail, whose members were moved forward or overwritten.
    members.resize(kept);
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return open_.push_back(&put(SceneJson::Kind::Array)), true; }
  bool end_array() override { return open_.pop_back(), true; }
  // A syntax error ends the parse with false. The message is not kept here; ParseErrorOnly fetches
  // it in a second parse.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // The value being read: the root, the open list's next element, or the
  // value of the open object's last key.
  SceneJson& put(SceneJson::Kind kind) {
    SceneJson* v = &root_;
    if (!open_.empty()) {
      // In an object the last member is the one key() has just added, because JSON's grammar puts
      // a key before each value.
      SceneJson& top = *open_.back();
      v = top.kind_ == SceneJson::Kind::Array ? &top.elements_.emplace_back() : &top.members_.back().json;
    }
    v->kind_ = kind;
    return *v;
  }

  SceneJson& root_;
  // The lists and objects not yet closed, outermost first; empty before the root value and again
  // once it is closed.
  std::vector<SceneJson*> open_;
};

// The tree is returned only after a complete parse; on failure the half-built one is dropped.
std::optional<SceneJson> SceneJson::read(std::string_view text) {
  SceneJson root;
  SceneJsonReader reader(root);
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
  return root;
}

// A binary search, which holds only because end_object() left the members sorted and without
// repeats. A key given as null is found, and so differs from a missing key, which yields nullptr.
const SceneJson* SceneJson::member(std::string_view key) const {
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return std::string_view(m.name) < k; });
  return it != members_.end() && it->name == key ? &it->json : nullptr;
}

using json = SceneJson;

namespace {

// What a reference needs at the object it names.
enum class Needs { Object, Text, Button, Image, Sound, Component };

// What each kind of field takes in a scene file, in FieldKind's order.
struct KindRule {
  const char* expected;  // for messages: "expected <this>"
  bool reference;        // must be given unless the table marks it optional
  Needs needs;           // for references and lists of them: what each named object must carry
};
// Indexed by the enum's value, so the rows must follow FieldKind's order. Rows that are not
// references name Needs::Object only to fill the column; value() does not read it for them.
constexpr KindRule kRules[] = {
    {"an integer", false, Needs::Object},                                   // Int
    {"a number", false, Needs::Object},                                     // Float
    {"true or false", false, Needs::Object},                                // Bool
    {"a text", false, Needs::Object},                                       // String
    {"an image asset name", false, Needs::Object},                          // Asset
    {"a colour [r, g, b, a] with components 0..1", false, Needs::Object},  // Color
    {"one of the names", false, Needs::Object},                             // Enum
    {"an object path", true, Needs::Object},                                // ObjectRef
    {"the path of an object with a text", true, Needs::Text},               // TextRef
    {"the path of an object with a button", true, Needs::Button},           // ButtonRef
    {"the path of an object with an image", true, Needs::Image},            // ImageRef
    {"the path of an object with a sound", true, Needs::Sound},             // SoundRef
    {"the path of an object with the component", true, Needs::Component},   // ComponentRef
    {"a list of object paths", true, Needs::Object},                        // ObjectList
    {"a list of paths of objects with a button", true, Needs::Button},      // ButtonList
    {"a list of paths of objects with a text", true, Needs::Text},          // TextList
    {"a list of numbers", false, Needs::Object},                            // FloatList
    {"a value set by code", false, Needs::Object},                          // IntList
    {"a value set by code", false, Needs::Object},                          // StringList
};
// Catches a kind added without a rule, but not two rows in the wrong order.
static_assert(std::size(kRules) == static_cast<std::size_t>(FieldKind::StringList) + 1,
              "one rule for each kind of field");
const KindRule& rule(FieldKind k) { return kRules[static_cast<std::size_t>(k)]; }

// The first refusal met; parseScene turns it into the one message.
struct SceneError {
  std::string where;  // object path, or "" for the file itself
  std::string field;  // "" when the object itself is at fault
  std::string what;
};

// A reference the second pass must find in the finished tree.
struct PendingRef {
  // `where` and `field` say who holds the reference, for the message; `path` is the object it
  // names.
  std::string where, field, path;
  Needs needs;
  std::string componentType;  // for Needs::Component
};

// Limits on what a scene may hold, far beyond any real scene, so that no
// value a scene file holds can overflow the drawing or the stack:
// - arrays and objects nested at most this deep (the deepest shipped scene
//   nests 13): every walk of the tree, from the parse to the objects made
//   from it, recurses once a level;
constexpr int kMaxNesting = 64;
// - rects within this many canvas units of the origin (the canvas is
//   1080 x 1920), and text sizes up to kMaxTextSize.
constexpr double kMaxCoordinate = 20000;
// Zero and negative sizes are refused as well, in Parser::text().
constexpr double kMaxTextSize = 2000;

// How deeply arrays and objects nest in `text`, counted until it passes
// `limit`; brackets inside strings do not count.
int nesting(std::string_view text, int limit) {
  // Runs on raw text before any parse, so it takes nothing for granted about the syntax: both
  // kinds of bracket count alike, and a mismatch is left to the real parser. For {"a":[1,"["]} the
  // result is 2. The loop stops as soon as the limit is passed, so the result is at most limit +
  // 1.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and the brackets after it
      // are not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The depth rises before the comparison, so a single "[" already counts as 1.
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Reached only above depth 0: stray closing brackets would otherwise push the count below
      // zero and hide the same number of real levels after them.
      --depth;
    }
  }
  return deepest;
}

// A number that a float holds (JSON has no infinity, but 1e308 becomes one).
bool isFloat(const json& v) {
  // The kind is tested first, so get<double>() is asked only of a number. A value such as 1e39 is
  // finite as a double but above FLT_MAX, and is refused too.
  return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= FLT_MAX;
}

// Unsigned values are compared as uint64_t: one above INT64_MAX might turn negative if read as
// int64_t and slip under the upper bound.
bool isInt32(const json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

// Every check returns false once it has recorded a refusal; callers return
// at once, so the first refusal is the one reported.
class Parser {
 public:
  // One Parser serves one parse: the queued references and the path index are not cleared between
  // calls. The registry is held by reference and must outlive it.
  explicit Parser(const Registry& types) : types_(types) {}

  // Meaningful only after parse() has returned false.
  const SceneError& error() const { return error_; }

  bool parse(const json& root, SceneDesc& scene) {
    if (!root.is_object()) return fail("", "", "the file must hold a JSON object");
    // Unknown keys are refused here and at each level below, so a misspelt optional key gives an
    // error instead of a silent default.
    for (auto& item : root.items())
      if (item.key() != "name" && item.key() != "objects") return fail("", item.key(), "unknown key");
    const json* name = member(root, "name");
    if (!name || !name->is_string() || name->get_ref<const std::string&>().empty())
      return fail("", "name", "expected the scene's name, a non-empty text");
    scene.name = name->get<std::string>();
    const json* list = member(root, "objects");
    if (!list || !list->is_array()) return fail("", "objects", "expected a list of objects");
    // The empty parent path makes a root object's path its bare name, with no leading slash.
    if (!objects(*list, "", scene.objects)) return false;
    // Must wait until the tree is complete: the index keeps addresses of ObjectDesc values, and
    // these move while the vectors that hold them still grow.
    for (auto& d : scene.objects) index(d, "");
    for (auto& r : refs_)
      if (!check(r)) return false;
    return true;
  }

 private:
  // Returns false so that a check can record its refusal and leave in one statement.
  bool fail(const std::string& where, const std::string& field, const std::string& what) {
    error_ = {where, field, what};
    return false;
  }

  static const json* member(const json& j, const char* key) { return j.member(key); }

  // join("", "Canvas") is "Canvas" and join("Canvas", "A") is "Canvas/A", the form Object::path()
  // gives at run time.
  static std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  }

  bool objects(const json& list, const std::string& parentPath, std::vector<ObjectDesc>& out) {
    // A set for each list: names must differ among siblings only, and the same name may appear
    // again under another parent.
    std::set<std::string> names;
    for (auto& j : list) {
      ObjectDesc d;
      // The object is read in full before its name is compared, so a fault inside a duplicate is
      // reported ahead of the duplicate name.
      if (!object(j, parentPath, d)) return false;
      if (!names.insert(d.name).second)
        return fail(join(parentPath, d.name), "name", "another object of the same parent has this name");
      out.push_back(std::move(d));
    }
    return true;
  }

  bool object(const json& j, const std::string& parentPath, ObjectDesc& d) {
    // Stands in for the path in messages until the name is known, as in "Canvas/?".
    const std::string anon = join(parentPath, "?");
    if (!j.is_object()) return fail(anon, "", "expected an object");
    const json* name = member(j, "name");
    if (!name || !name->is_string()) return fail(anon, "name", "expected a text");
    d.name = name->get<std::string>();
    // '/' separates the parts of a path. A name "A/B" could not be told from a child B of an
    // object A.
    if (d.name.empty() || d.name.find('/') != std::string::npos)
      return fail(anon, "name", "a name must be non-empty and hold no '/'");
    const std::string path = join(parentPath, d.name);
    static const std::set<std::string> kKeys = {"name", "tag", "shown", "rect", "image", "text",
                                                "button", "sound", "components", "children"};
    for (auto& item : j.items())
      if (!kKeys.count(item.key())) return fail(path, item.key(), "unknown key");
    // The pattern of the optional parts: an absent key leaves the description's default, while a
    // key that is present must pass its check. A null counts as present and is refused.
    if (const json* v = member(j, "tag"); v && !str(*v, path, "tag", d.tag)) return false;
    if (const json* v = member(j, "shown"); v && !boolean(*v, path, "shown", d.shown)) return false;
    if (const json* v = member(j, "rect"); v && !rect(*v, path, d.rect)) return false;
    // emplace() makes the part before its contents are checked, so "image": {} gives the object an
    // image with default values.
    if (const json* v = member(j, "image"); v && !image(*v, path, d.image.emplace())) return false;
    if (const json* v = member(j, "text"); v && !text(*v, path, d.text.emplace())) return false;
    if (const json* v = member(j, "button"); v && !button(*v, path, d)) return false;
    if (const json* v = member(j, "sound"); v && !sound(*v, path, d.sound.emplace())) return false;
    if (const json* list = member(j, "components")) {
      if (!list->is_array()) return fail(path, "components", "expected a list");
      // Each description is filled in place in the list. A failure leaves it half filled, which
      // does no harm because parseScene() then discards the whole scene.
      for (auto& c : *list)
        if (!component(c, path, d.components.emplace_back())) return false;
    }
    if (const json* list = member(j, "children")) {
      if (!list->is_array()) return fail(path, "children", "expected a list of objects");
      // Recurses through object() once for each level of children; the nesting limit checked
      // before the parse bounds how deep this goes.
      if (!objects(*list, path, d.children)) return false;
    }
    return true;
  }

  bool keys(const json& j, const std::string& path, const std::string& what,
            std::initializer_list<const char*> allowed) {
    // Also the type check for the parts that call it: they look up members only after this has
    // made sure of an object.
    if (!j.is_object()) return fail(path, what, "expected an object");
    for (auto& item : j.items()) {
      // A named copy, not a structured binding: clang before 16 cannot capture those.
      const std::string& key = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
        return fail(path, what + "." + key, "unknown key");
    }
    return true;
  }

  // This and the two checks below write `out` only on success, so a refused value leaves the
  // default in place.
  bool str(const json& j, const std::string& path, const std::string& field, std::string& out) {
    if (!j.is_string()) return fail(path, field, "expected a text");
    out = j.get<std::string>();
    return true;
  }
  bool boolean(const json& j, const std::string& path, const std::string& field, bool& out) {
    if (!j.is_boolean()) return fail(path, field, "expected true or false");
    out = j.get<bool>();
    return true;
  }
  bool number(const json& j, const std::string& path, const std::string& field, float& out) {
    if (!isFloat(j)) return fail(path, field, "expected a number");
    // The narrowing is defined for each value that gets here, as isFloat() has kept it within a
    // float's range.
    out = static_cast<float>(j.get<double>());
    return true;
  }
  bool rect(const json& j, const std::string& path, Rect& out) {
    if (!j.is_array() || j.size() != 4 || !std::all_of(j.begin(), j.end(), [](auto& v) { return v.is_number(); }))
      return fail(path, "rect", "expected [x, y, w, h]");
    // Compared as doubles, before narrowing to float. The bound is inclusive and holds for all
    // four numbers: 20000 passes, 20000.5 does not.
    const bool near = std::all_of(j.begin(), j.end(), [](auto& v) {
      const double d = v.template get<double>();
      return std::isfinite(d) && std::fabs(d) <= kMaxCoordinate;
    });
    if (!near) {
      return fail(path, "rect", "expected [x, y, w, h] within " + std::to_string(static_cast<int>(kMaxCoordinate)) +
                                    " of the canvas origin");
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    // Only the size must not be negative; x and y may be, as in [-20, 0, 100, 50]. A width or
    // height of 0 passes.
    if (out.w < 0 || out.h < 0) return fail(path, "rect", "width and height must not be negative");
    return true;
  }
  bool color(const json& j, const std::string& path, const std::string& field, Color& out) {
    // The length is part of the test, so the four indexed reads below stay inside the list. Both
    // ends of 0..1 are allowed.
    bool ok = j.is_array() && j.size() == 4 && std::all_of(j.begin(), j.end(), [](auto& v) {
                return v.is_number() && v.template get<double>() >= 0 && v.template get<double>() <= 1;
              });
    if (!ok) return fail(path, field, "expected a colour [r, g, b, a] with components 0..1");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return true;
  }
  bool image(const json& j, const std::string& path, Image& im) {
    if (!keys(j, path, "image", {"color", "asset"})) return false;
    if (const json* v = member(j, "color"); v && !color(*v, path, "image.color", im.color)) return false;
    if (const json* v = member(j, "asset"); v && !str(*v, path, "image.asset", im.asset)) return false;
    return true;
  }
  bool text(const json& j, const std::string& path, Text& t) {
    if (!keys(j, path, "text", {"text", "size", "color", "align", "bold"})) return false;
    if (const json* v = member(j, "text"); v && !str(*v, path, "text.text", t.text)) return false;
    if (const json* v = member(j, "size")) {
      if (!number(*v, path, "text.size", t.size)) return false;
      // Zero is refused and 2000 accepted. The kind and float range were checked by number() just
      // above.
      if (t.size <= 0 || t.size > kMaxTextSize)
        return fail(path, "text.size", "expected a size above 0 and up to " + std::to_string(static_cast<int>(kMaxTextSize)));
    }
    if (const json* v = member(j, "color"); v && !color(*v, path, "text.color", t.color)) return false;
    if (const json* v = member(j, "align")) {
      std::string a;
      if (!str(*v, path, "text.align", a)) return false;
      // Both spellings of the middle value are accepted; without the key the alignment stays at
      // Text's default.
      if (a == "left") t.align = Align::Left;
      else if (a == "centre" || a == "center") t.align = Align::Centre;
      else if (a == "right") t.align = Align::Right;
      else return fail(path, "text.align", "expected left, centre or right");
    }
    if (const json* v = member(j, "bold"); v && !boolean(*v, path, "text.bold", t.bold)) return false;
    return true;
  }
  bool sound(const json& j, const std::string& path, Sound& s) {
    if (!keys(j, path, "sound", {"clip", "volume", "loop", "playOnStart"})) return false;
    const json* clip = member(j, "clip");
    // The clip is the one key a sound must have. Missing and empty get the same message, while a
    // value of the wrong type gets str()'s.
    if (!clip) return fail(path, "sound.clip", "expected the clip's asset path");
    if (!str(*clip, path, "sound.clip", s.clip)) return false;
    if (s.clip.empty()) return fail(path, "sound.clip", "expected the clip's asset path");
    if (const json* v = member(j, "volume")) {
      if (!number(*v, path, "sound.volume", s.volume)) return false;
      if (s.volume < 0 || s.volume > 1) return fail(path, "sound.volume", "expected a volume 0..1");
    }
    if (const json* v = member(j, "loop"); v && !boolean(*v, path, "sound.loop", s.loop)) return false;
    if (const json* v = member(j, "playOnStart"); v && !boolean(*v, path, "sound.playOnStart", s.playOnStart))
      return false;
    return true;
  }

  // Takes the whole ObjectDesc because it fills two of its parts: the button itself and the list
  // of bindings kept beside it.
  bool button(const json& j, const std::string& path, ObjectDesc& d) {
    if (!keys(j, path, "button", {"interactable", "onClick"})) return false;
    Button& b = d.button.emplace();
    if (const json* v = member(j, "interactable"); v && !boolean(*v, path, "button.interactable", b.interactable))
      return false;
    const json* onClick = member(j, "onClick");
    // A button without bindings is valid.
    if (!onClick) return true;
    if (!onClick->is_array()) return fail(path, "button.onClick", "expected a list of bindings");
    int i = 0;
    for (auto& c : *onClick) {
      // Bindings are counted from 0, so the first one's target is reported as
      // "button.onClick[0].target".
      const std::string field = "button.onClick[" + std::to_string(i++) + "]";
      if (!keys(c, path, field, {"target", "component", "method", "arg"})) return false;
      BindingDesc bd;
      const json* target = member(c, "target");
      if (!target) return fail(path, field + ".target", "expected an object path");
      if (!str(*target, path, field + ".target", bd.target)) return false;
      const json* component = member(c, "component");
      if (!component) return fail(path, field + ".component", "expected a component type");
      std::string type;
      if (!str(*component, path, field + ".component", type)) return false;
      // The type and its action come from the registry and are resolved at once. The target has to
      // wait for the second pass, as its object may not have been read yet. The description keeps
      // the pointers found here, so what they point to must outlive it.
      bd.type = types_.find(type);
      if (!bd.type) return fail(path, field + ".component", "unknown component type \"" + type + "\"");
      const json* methodName = member(c, "method");
      if (!methodName) return fail(path, field + ".method", "expected a method name");
      std::string method;
      if (!str(*methodName, path, field + ".method", method)) return false;
      bd.action = bd.type->action(method);
      if (!bd.action) return fail(path, field + ".method", type + " has no button action \"" + method + "\"");
      const json* arg = member(c, "arg");
      // The action decides whether an argument is needed. Where none is taken, even "arg": null is
      // refused; where one is taken, leaving it out is refused.
      switch (bd.action->arg) {
        case ArgKind::None:
          if (arg) return fail(path, field + ".arg", type + "." + method + " takes no argument");
          break;
        case ArgKind::Int:
          if (!arg || !isInt32(*arg)) return fail(path, field + ".arg", type + "." + method + " takes an integer");
          // isInt32() has bounded the value, so the cast loses nothing.
          bd.arg = static_cast<int>(arg->get<int64_t>());
          break;
        case ArgKind::String:
          if (!arg || !arg->is_string()) return fail(path, field + ".arg", type + "." + method + " takes a text");
          bd.arg = arg->get<std::string>();
          break;
      }
      // Queued before `bd` is moved from on the next line, as it copies the target. The second
      // pass then demands that the target carry a component of this type, not merely exist.
      refs_.push_back({path, field + ".target", bd.target, Needs::Component, type});
      d.onClick.push_back(std::move(bd));
    }
    return true;
  }

  bool component(const json& j, const std::string& path, ComponentDesc& cd) {
    // An entry that is not an object takes the same path as one without a type, and gets the same
    // message.
    const json* typeName = j.is_object() ? member(j, "type") : nullptr;
    if (!typeName || !typeName->is_string()) return fail(path, "components", "each component needs a \"type\"");
    const std::string type = typeName->get<std::string>();
    cd.type = types_.find(type);
    if (!cd.type) return fail(path, "components", "unknown component type \"" + type + "\"");
    for (auto& item : j.items()) {
      const std::string& key = item.key();
      if (key == "type") continue;
      const std::string field = type + "." + key;
      const FieldInfo* f = cd.type->field(key);
      if (!f) return fail(path, field, "no such field");
      // Knowing the field is not enough: those filled by code are refused even when the value
      // would fit.
      if (!f->sceneSet) return fail(path, field, "this field is set by the component's code, not by the scene");
      FieldValue v;
      if (!value(*f, item.value(), path, field, v)) return false;
      // Only fields the scene gives are recorded; one left out has no entry here.
      cd.fields.emplace_back(f, std::move(v));
    }
    // A second look, for what was not given. Only references are compelled; a missing number or
    // text is accepted. Here null counts as not set: value() lets it through for a single
    // reference, and this loop refuses it unless the field is optional. An empty list counts as
    // set.
    for (auto& f : cd.type->fields) {
      if (!f.sceneSet || f.optional || !rule(f.kind).reference) continue;
      const json* v = member(j, f.name.c_str());
      if (!v || v->is_null())
        return fail(path, type + "." + f.name, std::string("not set: expected ") + rule(f.kind).expected);
    }
    return true;
  }

  // Checks a component field's JSON against its kind and turns it into the
  // typed value the component will get; references are queued for the
  // second pass.
  bool value(const FieldInfo& f, const json& v, const std::string& path, const std::string& field, FieldValue& out) {
    // Supplies the wording of a refusal and, for references, what the named object must carry.
    const KindRule& r = rule(f.kind);
    auto refuse = [&] { return fail(path, field, std::string("expected ") + r.expected); };
    switch (f.kind) {
      case FieldKind::Int:
        if (!isInt32(v)) return refuse();
        out = static_cast<int32_t>(v.get<int64_t>());
        return true;
      case FieldKind::Float:
        if (!isFloat(v)) return refuse();
        out = static_cast<float>(v.get<double>());
        return true;
      case FieldKind::Bool:
        if (!v.is_boolean()) return refuse();
        out = v.get<bool>();
        return true;
      case FieldKind::String:
      // An asset name is checked only for being a text; the file it names is not looked for here.
      case FieldKind::Asset:
        if (!v.is_string()) return refuse();
        out = v.get<std::string>();
        return true;
      case FieldKind::Color: {
        Color c;
        // color() records its own refusal under this field's name, so refuse() is not needed.
        if (!color(v, path, field, c)) return false;
        out = c;
        return true;
      }
      case FieldKind::Enum: {
        if (!v.is_string() ||
            std::find(f.enumNames.begin(), f.enumNames.end(), v.get_ref<const std::string&>()) == f.enumNames.end()) {
          std::string names;
          // With the names "a" and "b" the message ends in "expected one of a, b".
          for (auto& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
          return fail(path, field, "expected one of " + names);
        }
        // Kept as the name, not as its position in the list.
        out = v.get<std::string>();
        return true;
      }
      case FieldKind::ObjectRef:
      case FieldKind::TextRef:
      case FieldKind::ButtonRef:
      case FieldKind::ImageRef:
      case FieldKind::SoundRef:
      case FieldKind::ComponentRef:
        // Null means no object. Nothing is queued, so the second pass does not look for it;
        // component() refuses it afterwards where the field is required.
        if (v.is_null()) {
          out = ObjectPath();
          return true;
        }
        if (!v.is_string()) return refuse();
        out = ObjectPath(v.get<std::string>());
        // `componentType` may be unset, so it is tested before the call. Its name matters only for
        // Needs::Component.
        refs_.push_back({path, field, v.get<std::string>(), r.needs, f.componentType ? f.componentType() : ""});
        return true;
      case FieldKind::ObjectList:
      case FieldKind::ButtonList:
      case FieldKind::TextList: {
        // Unlike a single reference, a list cannot be null, nor can its elements.
        if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_string(); }))
          return refuse();
        std::vector<ObjectPath> paths;
        int i = 0;
        for (auto& e : v) {
          paths.emplace_back(e.get<std::string>());
          // Each element is queued under its own position, so a bad third path is reported at
          // "[2]". The kind's `needs` holds for every one of them.
          refs_.push_back({path, field + "[" + std::to_string(i++) + "]", e.get<std::string>(), r.needs, ""});
        }
        out = std::move(paths);
        return true;
      }
      case FieldKind::FloatList: {
        // isFloat() runs on each element before any is converted, so the casts below stay in
        // range.
        if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](auto& e) { return isFloat(e); }))
          return refuse();
        std::vector<float> numbers;
        for (auto& e : v) numbers.push_back(static_cast<float>(e.get<double>()));
        out = std::move(numbers);
        return true;
      }
      case FieldKind::IntList:
      // Refused whatever the field's table says about being set by a scene.
      case FieldKind::StringList: return refuse();
    }
    // Every case above returns; this gives a result for a value outside the enum.
    return refuse();
  }

  void index(const ObjectDesc& d, const std::string& parentPath) {
    std::string path = join(parentPath, d.name);
    // Each path leads to one object, since siblings' names differ and hold no '/'. The addresses
    // are used only while parse() runs, when the tree no longer changes.
    byPath_[path] = &d;
    for (auto& c : d.children) index(c, path);
  }

  bool check(const PendingRef& r) {
    auto it = byPath_.find(r.path);
    // Paths count from the scene's root, not from the object that holds the reference: "A" does
    // not find "Canvas/A".
    if (it == byPath_.end()) return fail(r.where, r.field, "no object at \"" + r.path + "\"");
    const ObjectDesc& d = *it->second;
    // Yields true when the part is there, else records the refusal and yields false. `what`
    // completes the sentence "the object at ... has no ...".
    auto need = [&](bool has, const std::string& what) {
      return has || fail(r.where, r.field, "the object at \"" + r.path + "\" has no " + what);
    };
    switch (r.needs) {
      // The lookup above has already shown that the object exists.
      case Needs::Object: return true;
      case Needs::Text: return need(d.text.has_value(), "text");
      case Needs::Button: return need(d.button.has_value(), "button");
      case Needs::Image: return need(d.image.has_value(), "image");
      case Needs::Sound: return need(d.sound.has_value(), "sound");
      case Needs::Component:
        // Types are matched by name, and one match among the object's components is enough.
        return need(std::any_of(d.components.begin(), d.components.end(),
                                [&](const ComponentDesc& c) { return c.type->name == r.componentType; }),
                    r.componentType + " component");
    }
    return true;
  }

  const Registry& types_;
  SceneError error_;
  std::vector<PendingRef> refs_;
  std::map<std::string, const ObjectDesc*> byPath_;
};

// Listens to a parse that failed only for its message (where, and what was
// found there); the document itself comes from SceneJson::read.
class ParseErrorOnly : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Stays as it is if the parse ends without parse_error() being called.
  std::string message = "unreadable";
  // The value events do nothing but return true, so that the parse runs on to the place where it
  // fails.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // Copied into a string, since the exception is only lent for the length of the call.
    message = e.what();
    return false;
  }
};

}  // namespace

std::optional<SceneDesc> parseScene(const std::string& text, const std::string& file, const Registry& types,
                                    std::string& error) {
  // Comes before everything else because the later walks recurse once a level. A depth of 64
  // passes and 65 is refused.
  if (nesting(text, kMaxNesting) > kMaxNesting) {
    error = file + ": bad JSON: lists and objects nested more than " + std::to_string(kMaxNesting) + " deep";
    return std::nullopt;
  }
  const std::optional<SceneJson> root = SceneJson::read(text);
  if (!root) {  // a syntax error, or a number too large for a double: nlohmann-json says where
    ParseErrorOnly why;
    // Reads the same text a second time, a cost paid only on failure.
    nlohmann::json::sax_parse(text, &why);
    error = file + ": bad JSON: " + why.message;
    return std::nullopt;
  }
  Parser parser(types);
  SceneDesc scene;
  if (!parser.parse(*root, scene)) {
    const SceneError& e = parser.error();
    // The message reads file, object, field, fault, as in "1_game.json: Canvas/A: text.size:
    // expected a size above 0 and up to 2000". The bracketed words fill in where the fault lies
    // with the file or the object as a whole.
    error = file + ": " + (e.where.empty() ? "(scene)" : e.where) + ": " + (e.field.empty() ? "(object)" : e.field) +
            ": " + e.what;
    return std::nullopt;
  }
  scene.file = file;
  return scene;
}

namespace {

// The build index of a scene file's name ("3_level.json" -> 3), or -1.
int sceneIndex(const std::string& file) {
  // Without a slash find_last_of() returns npos, and adding 1 wraps it to 0, so the whole name is
  // kept.
  const std::string name = file.substr(file.find_last_of('/') + 1);
  // The length test comes first, as size() - 5 would wrap round on a shorter name.
  if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) return -1;
  int index = -1;
  // Reads the leading digits and stops at the first other character. "10_end.json" gives 10.
  // "level.json" has no digits, "3.json" stops at '.' instead of '_', and a number too large for
  // an int sets `err`; all of these end as -1.
  auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (err != std::errc() || end == name.data() + name.size() || *end != '_' || index < 0) return -1;
  return index;
}

// The files by build index, in order; nullopt (and `error`) where two share
// an index or one is missing.
std::optional<std::vector<SceneEntry>> indexScenes(const std::vector<SceneText>& files, const std::string& where,
                                                   std::string& error) {
  // Ordered by number, so 10 follows 9, where sorting by file name would put it before 2. The
  // pointers refer to `files` and are used only within this call.
  std::map<int, const SceneText*> byIndex;
  for (auto& f : files) {
    const int index = sceneIndex(f.file);
    // Files not named like a scene are passed over without an error.
    if (index < 0) continue;
    // emplace() leaves the first entry in place and reports the clash. Names need not be equal for
    // that: "3_a.json" and "03_b.json" both give 3.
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
    // The table's size is the next index expected. With files 0, 1 and 3, the size is 2 when 3
    // comes up, so index 2 is reported missing. This is what makes an entry's place in the table
    // equal its build index.
    if (index != static_cast<int>(table.size())) {
      error = where + ": no scene file for build index " + std::to_string(table.size());
      return std::nullopt;
    }
    // The null description marks the entry as not yet parsed; parseSceneEntry() fills it in.
    table.push_back({f->file, nullptr, f->text});
  }
  return table;
}

}  // namespace

bool parseSceneEntry(SceneEntry& entry, const Registry& types, std::string& error) {
  // Makes repeated calls harmless: a parsed entry is left alone, and so is `error`.
  if (entry.desc) return true;
  auto desc = parseScene(entry.text, entry.file, types, error);
  if (!desc) return false;
  // Shared and const, so copies of the entry can refer to one description.
  entry.desc = std::make_shared<const SceneDesc>(std::move(*desc));
  // Let go only after a successful parse, when the description replaces it. After a failure the
  // entry still has its text.
  entry.text = {};
  return true;
}

std::optional<std::vector<SceneEntry>> loadSceneTable(const std::vector<SceneText>& files, const std::string& where,
                                                      const Registry& types, std::string& error) {
  auto table = indexScenes(files, where, error);
  if (!table) return std::nullopt;
  // Parses every scene up front, so a fault in any of them fails the whole table.
  for (auto& entry : *table)
    if (!parseSceneEntry(entry, types, error)) return std::nullopt;
  return table;
}

std::optional<std::vector<SceneEntry>> loadBuiltInSceneTable(const std::vector<SceneText>& files,
                                                             const std::string& where, const Registry& types,
                                                             std::string& error) {
  auto table = indexScenes(files, where, error);
  // Only scene 0 is parsed here; a fault in a later one shows when parseSceneEntry() is called for
  // it. front() always has an entry to return, because indexScenes() refuses an empty table.
  if (!table || !parseSceneEntry(table->front(), types, error)) return std::nullopt;
  return table;
}

}  // namespace eng
