// Where the window finds its typeface, and what it says when TRIVIA_FONT
// names something it cannot use: the default typeface draws the game instead.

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
#include "frontends/sdl/TextCache.h"

namespace {

namespace fs = std::filesystem;

// Each case puts a path in TRIVIA_FONT and calls findFonts. The note has to contain both the
// reason and the path, so a message that fits the wrong file fails too, and the regular face has
// to be the one found with the variable unset.
TEST(Fonts, TriviaFontThatCannotBeUsedIsNamedForWhatItIs) {
  // The process id keeps parallel test processes out of each other's folder. Clearing it first
  // matters for the FIFO, since mkfifo fails on a name that already exists.
  const fs::path dir = fs::path(::testing::TempDir()) / ("trivia-fonts-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "empty.ttf");
  // Opening a FIFO for reading normally blocks until a writer appears, so a lookup that opened the
  // file before checking its type would hang here.
  ASSERT_EQ(::mkfifo((dir / "fifo.ttf").c_str(), 0600), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {(dir / "empty.ttf").string(), "names an empty file"},
      {(dir / "fifo.ttf").string(), "not a regular file"},
      {(dir / "missing.ttf").string(), "names no file"},
      {dir.string(), "not a regular file"},
  };
  // The baseline is taken with the variable unset, because the environment the tests run in may
  // already name a font.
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

// A file with bytes in it that is not a typeface: only reading it tells, and
// the window then draws with the default typeface, as for a missing one.
TEST(Fonts, TriviaFontThatIsNotATypefaceFallsBackToTheDefault) {
  // Without the default typeface there is neither a fallback to draw with nor a real face to cut
  // short.
  if (window::defaultFonts().regular.empty()) {
    GTEST_SKIP() << "the default typeface (fonts-dejavu-core) is not installed";
  }
  const fs::path dir = fs::path(::testing::TempDir()) / ("trivia-notfonts-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string halfFont;
  {
    std::ifstream in(window::defaultFonts().regular, std::ios::binary);
    halfFont.resize(4096);
    in.read(halfFont.data(), static_cast<std::streamsize>(halfFont.size()));
  }
  const std::vector<std::pair<std::string, std::string>> files = {
      {"notes.txt", "Not a font at all, just a few words.\n"},
      {"noise.ttf", std::string(2000, '\x5a')},
      {"cut.ttf", halfFont},  // a real face's first bytes only
  };
  // The software renderer draws into this surface, so the test needs no window. The surface has to
  // outlive it, hence the order of release at the end.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string file = (dir / name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // open looks for them.
    std::ofstream(file, std::ios::binary) << bytes;
    ::setenv("TRIVIA_FONT", file.c_str(), 1);
    // A fresh cache for each file keeps one case's typeface and note out of the next.
    window::TextCache texts;
    std::string why;
    // A bad TRIVIA_FONT is not a failure of open: it still returns true, and the complaint is read
    // from note(), not from why.
    ASSERT_TRUE(texts.open(why)) << why;
    EXPECT_NE(texts.note().find("not a typeface"), std::string::npos) << texts.note();
    EXPECT_NE(texts.note().find(file), std::string::npos) << texts.note();
    const SDL_Color white{255, 255, 255, 255};
    EXPECT_NE(texts.get(renderer, "Altın 100", 20, false, eng::Align::Centre, 0, 40, white).texture, nullptr)
        << "the default typeface does not draw";
  }
  ::unsetenv("TRIVIA_FONT");
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  fs::remove_all(dir);
}

}  // namespace
#endif
