// Image assets that cannot be drawn: each is refused with a log line naming
// the file and what is wrong, drawn as a plain rectangle, and never hangs or
// eats the memory of the machine.

#if TRIVIA_TESTS_WINDOW
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Host.h"
#include "frontends/sdl/Window.h"

namespace {

namespace fs = std::filesystem;

// A PNG header that claims `w` x `h` pixels, then nothing a decoder could use.
std::string pngHeader(uint32_t w, uint32_t h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);
  return b + std::string(4096, '\0');
}

TEST(ImageCache, RefusesWhatItCannotDrawWithAMessage) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("trivia-images-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "images");
  struct Case {
    const char* asset;  // one the menu draws
    const char* said;
  };
  const std::vector<Case> cases = {
      {"amblem", "16000x16000 pixels"},  // would decode into gigabytes
      {"ses", "not a PNG file"},
  };
  ASSERT_EQ(::mkfifo((dir / "images/buton.png").c_str(), 0600), 0);
  std::ofstream(dir / "images/amblem.png", std::ios::binary) << pngHeader(16000, 16000);
  std::ofstream(dir / "images/ses.png", std::ios::binary) << "GIF89a, not what the name says";

  eng::HostOptions options;
  options.useContent(TRIVIA_CONTENT_DIR, TRIVIA_GENERATED_DIR);
  options.assetDirs.insert(options.assetDirs.begin(), dir.string());
  options.logToStderr = false;
  std::string error;
  auto host = eng::Host::create(std::move(options), error);
  ASSERT_TRUE(host) << error;
  host->store().write("dil", 2);
  host->engine().start();
  const std::string shot = (dir / "menu.png").string();
  std::string why;
  EXPECT_TRUE(window::shot(*host, shot, why)) << why;
  const std::vector<std::string> lines = host->log().take();
  // A FIFO, which reading would wait on forever, is passed over for the
  // generated image of the same name.
  bool passedOver = false;
  for (const std::string& line : lines)
    passedOver = passedOver || (line.find("images/buton.png") != std::string::npos &&
                                line.find("not a regular file") != std::string::npos);
  EXPECT_TRUE(passedOver);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    bool said = false;
    for (const std::string& line : lines) {
      said = said || (line.find(std::string("\"") + c.asset + "\"") != std::string::npos &&
                      line.find(c.said) != std::string::npos && line.find("plain rectangle") != std::string::npos);
    }
    EXPECT_TRUE(said);
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
