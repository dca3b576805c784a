// The game's entry point: reads the options, makes the host and hands it to a
// front end: the headless driver, a window, or the terminal.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/Host.h"
#include "engine/platform/Paths.h"
#include "frontends/driver/Driver.h"
#include "app/Frontends.h"

namespace {

const char* kUsage =
    "usage: trivia [--driver | --text] [--data-dir DIR] [--seed N] [--ads fill|none]\n"
    "              [--frames N] [--content DIR] [--verbose]\n"
    "  (no option)    play in a window where a display exists, else in the terminal\n"
    "  --text         play in the terminal\n"
    "  --driver       headless: read driver commands from standard input\n"
    "  --data-dir DIR keep saved progress in DIR (default: the user's data folder)\n"
    "  --seed N       seed the random draws, to replay a game\n"
    "  --ads MODE     the simulated advert network fills every load (fill) or none\n"
    "  --frames N     quit after N drawn frames (for measuring start-up)\n"
    "  --content DIR  read scenes and assets from DIR\n"
    "  --verbose      in a window or the terminal, also print the log (kept in DIR/trivia.log)\n";

template <class T>
bool number(const char* s, T& out) {
  auto end = s + std::strlen(s);
  auto [p, err] = std::from_chars(s, end, out);
  return err == std::errc() && p == end;
}

}  // namespace

int main(int argc, char** argv) {
  bool driverMode = false, textMode = false, verbose = false;
  long frames = -1;
  std::string dataDir, contentDir = TRIVIA_CONTENT_DIR;
  eng::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "trivia: %s needs a value\n%s", a.c_str(), kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--driver") driverMode = true;
    else if (a == "--text") textMode = true;
    else if (a == "--data-dir") dataDir = value();
    else if (a == "--content") contentDir = value();
    else if (a == "--verbose") verbose = true;
    else if (a == "--seed") {
      uint64_t seed = 0;
      if (!number(value(), seed)) return std::fprintf(stderr, "trivia: --seed takes a whole number\n"), 2;
      options.seed = seed;
    } else if (a == "--ads") {
      std::string mode = value();
      if (mode != "fill" && mode != "none") return std::fprintf(stderr, "trivia: --ads takes fill or none\n"), 2;
      options.adsFill = mode == "fill";
    } else if (a == "--frames") {
      if (!number(value(), frames) || frames < 0) return std::fprintf(stderr, "trivia: --frames takes a count\n"), 2;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "trivia: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
  }

  if (dataDir.empty()) dataDir = frontends::userDataDir();
  if (dataDir.empty()) dataDir = eng::defaultDataDir();
  options.useContent(contentDir, TRIVIA_GENERATED_DIR);
  options.dataDir = dataDir;

  if (driverMode) {
    std::string error;
    auto host = eng::Host::create(std::move(options), error);
    if (!host) return std::fprintf(stderr, "trivia: %s\n", error.c_str()), 1;
    host->engine().start();
    driver::Driver d(*host, frontends::shotFunction());
    return d.run(std::cin, std::cout);
  }
  // Playing, the log stays off the player's screen: it goes to the data folder.
  options.logToStderr = verbose;
  options.logFile = dataDir + "/trivia.log";
  return frontends::play(std::move(options), textMode, frames);
}
