// Where the window finds its typeface, and what it says when TRIVIA_FONT
// names something it cannot use.

#if TRIVIA_TESTS_WINDOW
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/sdl/Fonts.h"

namespace {

namespace fs = std::filesystem;

TEST(Fonts, TriviaFontThatCannotBeUsedIsNamedForWhatItIs) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("trivia-fonts-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "empty.ttf");
  ASSERT_EQ(::mkfifo((dir / "fifo.ttf").c_str(), 0600), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {(dir / "empty.ttf").string(), "names an empty file"},
      {(dir / "fifo.ttf").string(), "not a regular file"},
      {(dir / "missing.ttf").string(), "names no file"},
      {dir.string(), "not a regular file"},
  };
  const window::FontFiles fallback = [] {
    ::unsetenv("TRIVIA_FONT");
    return window::findFonts();
  }();
  for (const auto& [file, said] : cases) {
    SCOPED_TRACE(file);
    ::setenv("TRIVIA_FONT", file.c_str(), 1);
    const window::FontFiles f = window::findFonts();
    EXPECT_NE(f.note.find(said), std::string::npos) << f.note;
    EXPECT_NE(f.note.find(file), std::string::npos) << f.note;
    EXPECT_EQ(f.regular, fallback.regular) << "the default typeface is not used instead";
  }
  ::unsetenv("TRIVIA_FONT");
  fs::remove_all(dir);
}

}  // namespace
#endif
