// The on-screen back control of the shipped scenes: a tap on it leads exactly
// where the back key leads, from every scene where the key leads somewhere;
// the menu, where the key does nothing, has none; and it hides itself on a
// platform with a back key of its own.
#include "engine/ui/BackControl.h"

#include <gtest/gtest.h>

#include "tests/support/TestGame.h"

namespace {

constexpr const char* kGeri = "Canvas/Geri";

// A game with a language stored, in scene `sahne`.
void ac(TestGame& g, int sahne) {
  g.store().write("dil", 2);
  g.store().write("level", 1);
  g.start();
  if (sahne != 0) g.load(sahne);
  ASSERT_EQ(g.engine().sceneIndex(), sahne);
}

TEST(BackControl, ATapLeadsWhereTheBackKeyLeadsFromEveryScene) {
  for (int sahne = 1; sahne <= 6; ++sahne) {
    TestGame tus;
    ac(tus, sahne);
    tus.back();
    const int hedef = tus.engine().sceneIndex();
    ASSERT_NE(hedef, sahne) << "the back key leads nowhere from scene " << sahne;

    TestGame dokunus;
    ac(dokunus, sahne);
    ASSERT_TRUE(dokunus.shown(kGeri)) << "scene " << sahne;
    const eng::Rect r = dokunus.at(kGeri).canvasRect();
    EXPECT_EQ(r.x, eng::kBackControlRect.x) << "scene " << sahne;
    EXPECT_EQ(r.y, eng::kBackControlRect.y) << "scene " << sahne;
    dokunus.tap(kGeri);
    EXPECT_EQ(dokunus.engine().sceneIndex(), hedef) << "from scene " << sahne;
  }
}

TEST(BackControl, TheMenuWhereTheBackKeyDoesNothingHasNone) {
  TestGame g;
  ac(g, 0);
  EXPECT_FALSE(g.has(kGeri));
  g.back();
  EXPECT_EQ(g.engine().sceneIndex(), 0);
}

TEST(BackControl, ItLeavesALevelGameMidQuestionAndSurvivalMidRunWithNothingLost) {
  TestGame g;
  ac(g, 3);
  g.store().write("altin", 80);
  g.tap(kGeri);
  EXPECT_EQ(g.engine().sceneIndex(), 2);
  EXPECT_EQ(g.store().read("altin"), 80);
  g.load(4);
  g.wait(5);
  g.tap(kGeri);
  EXPECT_EQ(g.engine().sceneIndex(), 1);
}

class KeyedPlatform final : public eng::Platform {
 public:
  bool hasBackKey() const override { return true; }
};

TEST(BackControl, APlatformWithItsOwnBackKeyHidesIt) {
  eng::HostOptions options;
  options.useContent(TRIVIA_CONTENT_DIR, TRIVIA_GENERATED_DIR);
  options.logToStderr = false;
  options.platform = std::make_unique<KeyedPlatform>();
  std::string error;
  auto host = eng::Host::create(std::move(options), error);
  ASSERT_TRUE(host) << error;
  host->store().write("dil", 2);
  host->engine().start();
  host->engine().requestScene(1);
  host->engine().frame(TestGame::kFrame);
  eng::Object* geri = host->engine().find(kGeri);
  ASSERT_TRUE(geri);
  EXPECT_FALSE(geri->activeInHierarchy());
  EXPECT_EQ(host->engine().buttonAt(eng::kBackControlRect.centre()), nullptr);
}

}  // namespace
