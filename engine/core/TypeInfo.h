#pragma once
// Each component type describes itself once, in a table at the bottom of its
// .cpp: its fields (set in the scene or by its code), its button actions and
// the methods a delayed call may name. The registry maps the type names used
// in scene files to those tables.
//
//   void SoruKontrol::describe(eng::Bind<SoruKontrol>& b) {
//     b.field("soruText", &SoruKontrol::soruText)      // set in the scene
//      .code("kacSoruSorduk", &SoruKontrol::kacSoruSorduk)  // set by code
//      .action("SonrakiSoru", &SoruKontrol::SonrakiSoru)
//      .method("DoğruPanelAçılışı", &SoruKontrol::DoğruPanelAçılışı);
//   }
//   ENG_COMPONENT(SoruKontrol, "SoruKontrol")
//
// describe() is a static member, so the table may name private members.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/ui/Widgets.h"

namespace eng {

class Object;

enum class FieldKind {
  Int, Float, Bool, String, Asset, Color, Enum,
  ObjectRef, TextRef, ButtonRef, ImageRef, SoundRef, ComponentRef,
  ObjectList, ButtonList, TextList,
  FloatList,            // a list of numbers, e.g. keyframe times
  IntList, StringList,  // code-set only
};

// A field value as the scene file gives it, references already resolved.
using FieldValue =
    std::variant<int64_t, double, bool, std::string, Color, Object*, std::vector<Object*>, std::vector<float>>;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool sceneSet;                         // false: set by the component's code only
  bool optional = false;                 // a reference the scene may leave empty
  // For ComponentRef: finds the component of the right type on an object, and
  // names that type (for messages).
  std::function<Component*(Object*)> findComponent;
  std::function<const char*()> componentType;
  std::vector<std::string> enumNames;    // for Enum: value i is enumNames[i]
  std::function<void(Component&, const FieldValue&)> set;  // scene-set fields only
  std::function<nlohmann::json(const Component&)> get;
};

enum class ArgKind { None, Int, String };

struct ActionInfo {
  std::string name;
  ArgKind arg;
  std::function<void(Component&, const Binding&)> call;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<ActionInfo> actions;
  std::vector<MethodInfo> methods;

  const FieldInfo* field(std::string_view n) const;
  const ActionInfo* action(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

// --- The registry of component types.
class Registry {
 public:
  const TypeInfo* find(std::string_view name) const;
  void add(std::unique_ptr<TypeInfo> type);  // a second type of the same name is a programming error
  std::vector<const TypeInfo*> all() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};
Registry& registry();  // the process-wide table of types (immutable after start-up)
void registerEngineComponents(Registry& into);  // the engine's own types (Keyframes)

// --- Helpers the binder uses to turn members into getters and setters.
namespace detail {
nlohmann::json objectPath(const Object* o);
nlohmann::json jsonOf(int32_t v);
nlohmann::json jsonOf(float v);
nlohmann::json jsonOf(bool v);
nlohmann::json jsonOf(const std::string& v);
nlohmann::json jsonOf(const Color& v);
nlohmann::json jsonOf(const std::vector<int32_t>& v);
nlohmann::json jsonOf(const std::vector<float>& v);
nlohmann::json jsonOf(const std::vector<std::string>& v);
nlohmann::json pathList(const std::vector<const Object*>& v);
Text* textOf(Object* o);
Button* buttonOf(Object* o);
Image* imageOf(Object* o);
Sound* soundOf(Object* o);
}  // namespace detail

template <class T>
const char* componentTypeName();  // the registered name of T, set by ENG_COMPONENT

template <class T>
class Bind {
 public:
  explicit Bind(TypeInfo& info) : info_(info) {}

  // Fields set in the scene.
  Bind& field(const char* name, int32_t T::*m) { return add(name, FieldKind::Int, true, m); }
  Bind& field(const char* name, float T::*m) { return add(name, FieldKind::Float, true, m); }
  Bind& field(const char* name, bool T::*m) { return add(name, FieldKind::Bool, true, m); }
  Bind& field(const char* name, std::string T::*m) { return add(name, FieldKind::String, true, m); }
  Bind& field(const char* name, Color T::*m) { return add(name, FieldKind::Color, true, m); }
  Bind& asset(const char* name, std::string T::*m) { return add(name, FieldKind::Asset, true, m); }
  Bind& field(const char* name, Object* T::*m) { return add(name, FieldKind::ObjectRef, true, m); }
  Bind& field(const char* name, Text* T::*m) { return add(name, FieldKind::TextRef, true, m); }
  Bind& field(const char* name, Button* T::*m) { return add(name, FieldKind::ButtonRef, true, m); }
  Bind& field(const char* name, Image* T::*m) { return add(name, FieldKind::ImageRef, true, m); }
  Bind& field(const char* name, Sound* T::*m) { return add(name, FieldKind::SoundRef, true, m); }
  Bind& field(const char* name, std::vector<Object*> T::*m) { return add(name, FieldKind::ObjectList, true, m); }
  Bind& field(const char* name, std::vector<Button*> T::*m) { return add(name, FieldKind::ButtonList, true, m); }
  Bind& field(const char* name, std::vector<Text*> T::*m) { return add(name, FieldKind::TextList, true, m); }
  Bind& field(const char* name, std::vector<float> T::*m) { return add(name, FieldKind::FloatList, true, m); }
  template <class C>
    requires std::is_base_of_v<Component, C>
  Bind& field(const char* name, C* T::*m) {
    FieldInfo f = base(name, FieldKind::ComponentRef, true);
    f.findComponent = [](Object* o) -> Component* { return o ? o->template component<C>() : nullptr; };
    f.componentType = [] { return componentTypeName<C>(); };
    f.set = [m](Component& c, const FieldValue& v) {
      Object* o = std::get<Object*>(v);
      static_cast<T&>(c).*m = o ? o->template component<C>() : nullptr;
    };
    f.get = [m](const Component& c) {
      const C* p = static_cast<const T&>(c).*m;
      return detail::objectPath(p ? &p->object() : nullptr);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // An enumeration, written in the scene by its names ("A", "B", ...).
  template <class E>
    requires std::is_enum_v<E>
  Bind& field(const char* name, E T::*m, std::vector<std::string> names) {
    FieldInfo f = base(name, FieldKind::Enum, true);
    f.enumNames = std::move(names);
    f.set = [m](Component& c, const FieldValue& v) { static_cast<T&>(c).*m = static_cast<E>(std::get<int64_t>(v)); };
    f.get = [m, names = f.enumNames](const Component& c) {
      auto i = static_cast<std::size_t>(static_cast<const T&>(c).*m);
      return detail::jsonOf(i < names.size() ? names[i] : std::to_string(i));
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Fields set by the component's code: readable by the driver, never by a scene.
  template <class V>
  Bind& code(const char* name, V T::*m) {
    FieldInfo f = base(name, codeKind<V>(), false);
    f.get = [m](const Component& c) { return detail::jsonOf(static_cast<const T&>(c).*m); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Button actions.
  Bind& action(const char* name, void (T::*fn)()) {
    info_.actions.push_back({name, ArgKind::None, [fn](Component& c, const Binding&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  Bind& action(const char* name, void (T::*fn)(int)) {
    info_.actions.push_back({name, ArgKind::Int, [fn](Component& c, const Binding& b) {
                               (static_cast<T&>(c).*fn)(std::get<int>(b.arg));
                             }});
    return *this;
  }
  Bind& action(const char* name, void (T::*fn)(const std::string&)) {
    info_.actions.push_back({name, ArgKind::String, [fn](Component& c, const Binding& b) {
                               (static_cast<T&>(c).*fn)(std::get<std::string>(b.arg));
                             }});
    return *this;
  }

  // The field named last is a reference the scene may leave empty; every
  // other reference must be given (components use theirs without testing).
  Bind& optional() {
    info_.fields.back().optional = true;
    return *this;
  }

  // Methods a delayed call may name.
  Bind& method(const char* name, void (T::*fn)()) {
    info_.methods.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  template <class V>
  static constexpr FieldKind codeKind() {
    if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<V, std::vector<int32_t>>) return FieldKind::IntList;
    else if constexpr (std::is_same_v<V, std::vector<float>>) return FieldKind::FloatList;
    else if constexpr (std::is_same_v<V, std::vector<std::string>>) return FieldKind::StringList;
    else return FieldKind::Int;
  }

  FieldInfo base(const char* name, FieldKind kind, bool sceneSet) {
    FieldInfo f;
    f.name = name;
    f.kind = kind;
    f.sceneSet = sceneSet;
    return f;
  }

  template <class V>
  Bind& add(const char* name, FieldKind kind, bool sceneSet, V T::*m) {
    FieldInfo f = base(name, kind, sceneSet);
    f.set = [m, kind](Component& c, const FieldValue& v) { assign(static_cast<T&>(c).*m, kind, v); };
    f.get = [m](const Component& c) { return jsonOfMember(static_cast<const T&>(c).*m); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  static void assign(int32_t& out, FieldKind, const FieldValue& v) { out = static_cast<int32_t>(std::get<int64_t>(v)); }
  static void assign(float& out, FieldKind, const FieldValue& v) { out = static_cast<float>(std::get<double>(v)); }
  static void assign(bool& out, FieldKind, const FieldValue& v) { out = std::get<bool>(v); }
  static void assign(std::string& out, FieldKind, const FieldValue& v) { out = std::get<std::string>(v); }
  static void assign(Color& out, FieldKind, const FieldValue& v) { out = std::get<Color>(v); }
  static void assign(Object*& out, FieldKind, const FieldValue& v) { out = std::get<Object*>(v); }
  static void assign(Text*& out, FieldKind, const FieldValue& v) { out = detail::textOf(std::get<Object*>(v)); }
  static void assign(Button*& out, FieldKind, const FieldValue& v) { out = detail::buttonOf(std::get<Object*>(v)); }
  static void assign(Image*& out, FieldKind, const FieldValue& v) { out = detail::imageOf(std::get<Object*>(v)); }
  static void assign(Sound*& out, FieldKind, const FieldValue& v) { out = detail::soundOf(std::get<Object*>(v)); }
  static void assign(std::vector<Object*>& out, FieldKind, const FieldValue& v) { out = std::get<std::vector<Object*>>(v); }
  static void assign(std::vector<float>& out, FieldKind, const FieldValue& v) { out = std::get<std::vector<float>>(v); }
  static void assign(std::vector<Button*>& out, FieldKind, const FieldValue& v) {
    out.clear();
    for (Object* o : std::get<std::vector<Object*>>(v)) out.push_back(detail::buttonOf(o));
  }
  static void assign(std::vector<Text*>& out, FieldKind, const FieldValue& v) {
    out.clear();
    for (Object* o : std::get<std::vector<Object*>>(v)) out.push_back(detail::textOf(o));
  }

  template <class V>
  static nlohmann::json jsonOfMember(const V& v) {
    if constexpr (std::is_same_v<V, Object*>) {
      return detail::objectPath(v);
    } else if constexpr (std::is_pointer_v<V>) {
      return detail::objectPath(v ? v->owner : nullptr);
    } else if constexpr (std::is_same_v<V, std::vector<Object*>>) {
      return detail::pathList({v.begin(), v.end()});
    } else if constexpr (std::is_same_v<V, std::vector<Button*>> || std::is_same_v<V, std::vector<Text*>>) {
      std::vector<const Object*> owners;
      for (auto* w : v) owners.push_back(w ? w->owner : nullptr);
      return detail::pathList(owners);
    } else {
      return detail::jsonOf(v);
    }
  }

  TypeInfo& info_;
};

template <class T>
struct ComponentName {
  static inline const char* value = nullptr;
};
template <class T>
const char* componentTypeName() {
  return ComponentName<T>::value;
}

template <class T>
bool registerComponent(const char* name, Registry& into = registry()) {
  ComponentName<T>::value = name;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->make = [] { return std::unique_ptr<Component>(new T()); };
  Bind<T> b(*info);
  T::describe(b);
  into.add(std::move(info));
  return true;
}

}  // namespace eng

#define ENG_CONCAT_(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_(a, b)
// Registers a component type under the name the scene files use.
#define ENG_COMPONENT(Class, Name) \
  namespace {                      \
  [[maybe_unused]] const bool ENG_CONCAT(kRegistered, __COUNTER__) = ::eng::registerComponent<Class>(Name); \
  }
