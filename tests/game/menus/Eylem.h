#pragma once
// Runs a button action through a component's type table, the way a scene
// binding does, so a test can reach components whose headers it does not
// include (tests/support/Field.h reads their fields the same way).

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "tests/support/Field.h"

namespace menutest {

// Runs the action as a click binding would; fails the test if it is missing.
inline void eylem(eng::Engine& e, const std::string& tür, const std::string& ad,
                  std::variant<std::monostate, int, std::string> arg = {}) {
  eng::Component* c = testsupport::firstComponent(e, tür);
  ASSERT_NE(c, nullptr) << "no " << tür << " in scene " << e.sceneIndex();
  const eng::ActionInfo* a = c->type().action(ad);
  ASSERT_NE(a, nullptr) << tür << " has no action " << ad;
  a->call(*c, eng::Binding{c, a, arg});
}

}  // namespace menutest
