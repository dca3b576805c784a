#pragma once
// Runs a button action or reads a field through a component's type table, the
// way a scene binding or the driver's `field` command does, so a test can
// reach components whose headers it does not include.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace menutest {

// The first component of the type, depth-first, in the current scene.
inline eng::Component* bileşen(eng::Engine& e, const std::string& tür) {
  eng::Component* found = nullptr;
  e.forEachObject([&](eng::Object& o) {
    if (!found) found = o.component(tür);
  });
  return found;
}

// Runs the action as a click binding would; fails the test if it is missing.
inline void eylem(eng::Engine& e, const std::string& tür, const std::string& ad,
                  std::variant<std::monostate, int, std::string> arg = {}) {
  eng::Component* c = bileşen(e, tür);
  ASSERT_NE(c, nullptr) << "no " << tür << " in scene " << e.sceneIndex();
  const eng::ActionInfo* a = c->type().action(ad);
  ASSERT_NE(a, nullptr) << tür << " has no action " << ad;
  a->call(*c, eng::Binding{c, a, arg});
}

// A field's value as the driver prints it; null when the type or field is missing.
inline nlohmann::json alan(eng::Engine& e, const std::string& tür, const std::string& ad) {
  eng::Component* c = bileşen(e, tür);
  if (!c) return nullptr;
  const eng::FieldInfo* f = c->type().field(ad);
  return f ? f->get(*c) : nlohmann::json();
}

}  // namespace menutest
