// Every reference a shipped scene gives a component is filled: the game's
// components use their scene references without testing them, so a field left
// out of a scene file must fail here, not crash a player's game.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/TypeInfo.h"
#include "tests/support/TestGame.h"

namespace {

bool isReference(eng::FieldKind k) {
  switch (k) {
    case eng::FieldKind::ObjectRef:
    case eng::FieldKind::TextRef:
    case eng::FieldKind::ButtonRef:
    case eng::FieldKind::ImageRef:
    case eng::FieldKind::SoundRef:
    case eng::FieldKind::ComponentRef:
    case eng::FieldKind::ObjectList:
    case eng::FieldKind::ButtonList:
    case eng::FieldKind::TextList: return true;
    default: return false;
  }
}

// The one reference that may stay empty: in the market the reward is not
// handed to a level controller.
const std::set<std::string> kMayBeEmpty = {"6 Odullu.sk"};

TEST(SceneWiring, EverySceneFillsEveryReferenceOfItsComponents) {
  for (int scene = 0; scene < 7; ++scene) {
    TestGame g;
    g.store().write("dil", 2);   // no first-run detour
    g.store().write("level", 1);
    g.start();
    if (scene != 0) g.load(scene);
    ASSERT_EQ(g.engine().sceneIndex(), scene);
    g.engine().forEachObject([&](eng::Object& o) {
      for (auto& c : o.components())
        for (auto& f : c->type().fields) {
          if (!f.sceneSet || !isReference(f.kind)) continue;
          const std::string where = std::to_string(scene) + " " + c->type().name + "." + f.name;
          const auto value = f.get(*c);
          const bool empty = value.is_null() || (value.is_array() && value.empty());
          bool holeInList = false;
          if (value.is_array())
            for (auto& e : value) holeInList = holeInList || e.is_null();
          if (kMayBeEmpty.count(where)) continue;
          EXPECT_FALSE(empty || holeInList) << "scene " << scene << ": " << o.path() << ": " << c->type().name
                                            << "." << f.name << " is not set";
        }
    });
  }
}

}  // namespace
