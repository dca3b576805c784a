// The language screen marks the stored language (and only it) and gives its
// button the focus; on a first launch nothing is marked.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Focus.h"
#include "tests/support/TestGame.h"

namespace {

constexpr const char* kDiller[] = {"TR", "EN", "ES", "FR"};

TEST(SeçiliDil, TheStoredLanguageIsMarkedAndFocused) {
  for (int dil = 0; dil <= 4; ++dil) {
    TestGame g;
    if (dil) g.store().write("dil", dil);
    g.start();
    if (dil) g.load(5);
    g.frames(1);
    ASSERT_EQ(g.engine().sceneIndex(), 5);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(g.shown(std::string("Canvas/Languages/") + kDiller[i] + "/Secili"), i + 1 == dil)
          << kDiller[i] << " with language " << dil;
    eng::FocusRing ring;
    ring.update(g.engine());
    EXPECT_EQ(ring.focusedPath(), std::string("Canvas/Languages/") + kDiller[dil ? dil - 1 : 0]) << "language " << dil;
  }
}

TEST(SeçiliDil, ChoosingAnotherLanguageMovesTheMark) {
  TestGame g;
  g.store().write("dil", 2);
  g.start();
  g.load(5);
  g.tap("Canvas/Languages/FR");
  g.frames(1);
  g.load(5);
  EXPECT_TRUE(g.shown("Canvas/Languages/FR/Secili"));
  EXPECT_FALSE(g.shown("Canvas/Languages/EN/Secili"));
}

}  // namespace
