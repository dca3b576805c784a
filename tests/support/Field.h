#pragma once
// Reads a component's field through its type table, the way the driver's
// `field` command reads it, so a test reaches any component's state by name
// without including the component's header. Values come typed, as the table
// gives them: int32_t, float, bool, std::string (texts, assets, enumeration
// names), eng::Color, eng::ObjectPath (a reference), or a std::vector of
// int32_t, float, std::string or eng::ObjectPath.
//
//   int n = testsupport::field<int32_t>(*sk, "kacSoruSorduk");
//   auto letters = testsupport::field<std::vector<std::string>>(g.engine(), "SoruKontrol", "dogruCevaplar");
//
// A missing component or field, or a field read as the wrong type, throws
// FieldError naming it: the test fails with that message.

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace testsupport {

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class V>
V field(const eng::Component& c, std::string_view name) {
  const eng::FieldInfo* f = c.type().field(name);
  if (!f) throw FieldError(c.type().name + " has no field \"" + std::string(name) + "\"");
  eng::FieldValue value = f->get(c);
  if (V* typed = std::get_if<V>(&value)) return std::move(*typed);
  throw FieldError(c.type().name + "." + std::string(name) + " is read as another type than it holds");
}

// The first component of the type in the current scene, depth-first, as the
// driver's `field Type NAME` finds it; nullptr when there is none.
inline eng::Component* firstComponent(const eng::Engine& e, std::string_view type) {
  eng::Component* found = nullptr;
  e.forEachObject([&](eng::Object& o) {
    if (!found) found = o.component(type);
  });
  return found;
}

template <class V>
V field(const eng::Engine& e, std::string_view type, std::string_view name) {
  const eng::Component* c = firstComponent(e, type);
  if (!c) throw FieldError("no " + std::string(type) + " in scene " + std::to_string(e.sceneIndex()));
  return field<V>(*c, name);
}

}  // namespace testsupport
