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
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/core/Widgets.h"

namespace eng {

class Object;

enum class FieldKind {
  Int, Float, Bool, String, Asset, Color, Enum,
  ObjectRef, TextRef, ButtonRef, ImageRef, SoundRef, ComponentRef,
  ObjectList, ButtonList, TextList,
  FloatList,            // a list of numbers, e.g. keyframe times
  IntList, StringList,  // code-set only
};

// A reference as a scene names it and the driver prints it: the path of an
// object from its scene's root, or none.
using ObjectPath = std::optional<std::string>;

// A field's value, typed: what the scene loader makes of a scene file's JSON,
// and what reading a field gives back. Int fields hold int32_t, Float fields
// float, Enum fields the value's name, references their object's path, lists
// a vector of their elements.
using FieldValue = std::variant<int32_t, float, bool, std::string, Color, ObjectPath, std::vector<ObjectPath>,
                                std::vector<int32_t>, std::vector<float>, std::vector<std::string>>;

// Finds the object of the scene being built at a path ("Canvas/Answers/A").
using ObjectLookup = std::function<Object*(const std::string& path)>;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool sceneSet;                         // false: set by the component's code only
  bool optional = false;                 // a reference the scene may leave empty
  std::function<const char*()> componentType;  // for ComponentRef: the referenced type's name
  std::vector<std::string> enumNames;    // for Enum: value i is enumNames[i]
  // Scene-set fields only: stores a value the loader checked against `kind`,
  // its references looked up in the scene being built.
  std::function<void(Component&, const FieldValue&, const ObjectLookup&)> set;
  std::function<FieldValue(const Component&)> get;
  // Int fields only: the member that keeps the value, for a reader that
  // follows it every frame without building a FieldValue each time.
  int32_t Component::*intMember = nullptr;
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
  bool steps = true;  // false: its frame() is the base's, which does nothing

  const FieldInfo* field(std::string_view n) const;
  const ActionInfo* action(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

// --- The registry of component types.
class Registry {
 public:
  const TypeInfo* find(std::string_view name) const;
  void add(std::unique_ptr<TypeInfo> type);  // a second type of the same name is a programming error

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};
Registry& registry();  // the process-wide table of types (immutable after start-up)
void registerEngineComponents(Registry& into);  // the engine's own types (Keyframes)

// --- Helpers the binder uses to turn members into getters and setters.
namespace detail {
ObjectPath pathOf(const Object* o);
Object* resolve(const FieldValue& v, const ObjectLookup& at);  // an ObjectPath value
std::vector<Object*> resolveList(const FieldValue& v, const ObjectLookup& at);  // a list of ObjectPath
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
    f.componentType = [] { return componentTypeName<C>(); };
    f.set = [m](Component& c, const FieldValue& v, const ObjectLookup& at) {
      Object* o = detail::resolve(v, at);
      static_cast<T&>(c).*m = o ? o->template component<C>() : nullptr;
    };
    f.get = [m](const Component& c) -> FieldValue {
      const C* p = static_cast<const T&>(c).*m;
      return detail::pathOf(p ? &p->object() : nullptr);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A reference to a component of the named type, held through an interface
  // that type implements, so the holder need not know the type itself. The
  // named type not implementing the interface is a programming error.
  template <class I>
    requires(!std::is_base_of_v<Component, I>)
  Bind& field(const char* name, I* T::*m, const char* typeName) {
    FieldInfo f = base(name, FieldKind::ComponentRef, true);
    f.componentType = [typeName] { return typeName; };
    f.set = [m, typeName](Component& c, const FieldValue& v, const ObjectLookup& at) {
      Object* o = detail::resolve(v, at);
      Component* target = o ? o->component(typeName) : nullptr;
      I* held = dynamic_cast<I*>(target);
      ENG_ASSERT(held || !target, typeName);
      static_cast<T&>(c).*m = held;
    };
    f.get = [m](const Component& c) -> FieldValue {
      const auto* target = dynamic_cast<const Component*>(static_cast<const T&>(c).*m);
      return detail::pathOf(target ? &target->object() : nullptr);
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
    f.set = [m, names = f.enumNames](Component& c, const FieldValue& v, const ObjectLookup&) {
      const auto& name = std::get<std::string>(v);
      std::size_t i = 0;
      while (i < names.size() && names[i] != name) ++i;
      static_cast<T&>(c).*m = static_cast<E>(i);
    };
    f.get = [m, names = f.enumNames](const Component& c) -> FieldValue {
      auto i = static_cast<std::size_t>(static_cast<const T&>(c).*m);
      return i < names.size() ? names[i] : std::to_string(i);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Fields set by the component's code: readable by the driver, never by a scene.
  template <class V>
  Bind& code(const char* name, V T::*m) {
    FieldInfo f = base(name, codeKind<V>(), false);
    f.get = [m](const Component& c) -> FieldValue { return static_cast<const T&>(c).*m; };
    if constexpr (std::is_same_v<V, int32_t>) f.intMember = static_cast<int32_t Component::*>(m);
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
    f.set = [m](Component& c, const FieldValue& v, const ObjectLookup& at) { assign(static_cast<T&>(c).*m, v, at); };
    f.get = [m](const Component& c) { return valueOf(static_cast<const T&>(c).*m); };
    if constexpr (std::is_same_v<V, int32_t>) f.intMember = static_cast<int32_t Component::*>(m);
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Plain values arrive as the member's own type; references as paths.
  template <class V>
  static void assign(V& out, const FieldValue& v, const ObjectLookup&) { out = std::get<V>(v); }
  static void assign(Object*& out, const FieldValue& v, const ObjectLookup& at) { out = detail::resolve(v, at); }
  static void assign(Text*& out, const FieldValue& v, const ObjectLookup& at) { out = detail::textOf(detail::resolve(v, at)); }
  static void assign(Button*& out, const FieldValue& v, const ObjectLookup& at) { out = detail::buttonOf(detail::resolve(v, at)); }
  static void assign(Image*& out, const FieldValue& v, const ObjectLookup& at) { out = detail::imageOf(detail::resolve(v, at)); }
  static void assign(Sound*& out, const FieldValue& v, const ObjectLookup& at) { out = detail::soundOf(detail::resolve(v, at)); }
  static void assign(std::vector<Object*>& out, const FieldValue& v, const ObjectLookup& at) { out = detail::resolveList(v, at); }
  static void assign(std::vector<Button*>& out, const FieldValue& v, const ObjectLookup& at) {
    out.clear();
    for (Object* o : detail::resolveList(v, at)) out.push_back(detail::buttonOf(o));
  }
  static void assign(std::vector<Text*>& out, const FieldValue& v, const ObjectLookup& at) {
    out.clear();
    for (Object* o : detail::resolveList(v, at)) out.push_back(detail::textOf(o));
  }

  template <class V>
  static FieldValue valueOf(const V& v) {
    if constexpr (std::is_same_v<V, Object*>) {
      return detail::pathOf(v);
    } else if constexpr (std::is_pointer_v<V>) {
      return detail::pathOf(v ? v->owner : nullptr);
    } else if constexpr (std::is_same_v<V, std::vector<Object*>>) {
      std::vector<ObjectPath> paths;
      for (auto* o : v) paths.push_back(detail::pathOf(o));
      return paths;
    } else if constexpr (std::is_same_v<V, std::vector<Button*>> || std::is_same_v<V, std::vector<Text*>>) {
      std::vector<ObjectPath> paths;
      for (auto* w : v) paths.push_back(detail::pathOf(w ? w->owner : nullptr));
      return paths;
    } else {
      return v;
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
  info->steps = !std::is_same_v<decltype(&T::frame), void (Component::*)()>;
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
