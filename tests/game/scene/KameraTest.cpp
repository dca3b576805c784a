// Every scene is drawn at 9:16 whatever the screen.

#include <gtest/gtest.h>

#include "tests/support/TestGame.h"

namespace {

TEST(Kamera, EverySceneSetsThePortraitAspect) {
  TestGame g;
  g.store().write("dil", 2);
  g.store().write("level", 1);
  g.start();
  EXPECT_FLOAT_EQ(g.engine().cameraAspect(), 0.5625f) << "scene 0";
  for (int scene = 1; scene < g.engine().sceneCount(); ++scene) {
    g.engine().setCameraAspect(0);  // so a scene without Kamera cannot pass on its predecessor's
    g.load(scene);
    ASSERT_EQ(g.engine().sceneIndex(), scene);
    EXPECT_FLOAT_EQ(g.engine().cameraAspect(), 0.5625f) << "scene " << scene;
  }
  EXPECT_EQ(g.engine().sceneCount(), 7);
}

}  // namespace
