// The notice of progress that cannot be saved, played through the terminal's
// controls: the real game headless on a store whose disk is full.

#if TRIVIA_HAVE_TERMINAL

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "frontends/text/Session.h"
#include "tests/engine/store/FailingVfs.h"
#include "tests/support/TestGame.h"

namespace terminal {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(SaveNotice, ShowsInThePlayersLanguageUntilSavingWorksAgain) {
  char dir[] = "/tmp/trivia-notice-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  {
    FailingVfs vfs;
    vfs.diskFull = true;
    TestGame g(TestGameOptions{1, true, dir});
    Session s{g.engine()};
    g.start();
    s.resize(60, 40);
    s.frame(kFrame);
    s.frame(kFrame);
    auto shows = [&](std::string_view text) { return s.screen().text().find(text) != std::string::npos; };
    ASSERT_EQ(g.engine().sceneIndex(), 5);
    EXPECT_TRUE(shows("Progress cannot be saved")) << s.screen().text();
    // Spanish, chosen with the keys, while the disk is still full.
    s.press({Key::Tab, 0});
    s.frame(kFrame);
    s.press({Key::Tab, 0});
    s.frame(kFrame);
    s.press({Key::Enter, 0});
    s.frame(kFrame);
    s.frame(kFrame);
    ASSERT_EQ(g.engine().sceneIndex(), 0);
    EXPECT_EQ(g.store().read("dil"), 3);
    EXPECT_TRUE(shows("No se puede guardar")) << s.screen().text();
    // Room again: the next write saves everything, and the notice goes.
    vfs.diskFull = false;
    g.load(2);  // the level selection writes the open levels on a first visit
    s.frame(kFrame);
    EXPECT_TRUE(g.store().saving());
    EXPECT_FALSE(shows("No se puede guardar")) << s.screen().text();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace terminal

#endif
