// The game's entry point: reads the options, makes the host and hands it to a
// front end: the headless driver, a window, or the terminal.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/Host.h"
#include "engine/platform/Paths.h"
#include "engine/store/FolderLock.h"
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

// Exit codes besides 0: 1 the game cannot start (a broken scene file, no
// window), 2 a wrong command line or no data folder, 3 another copy of the game
// plays on the same data folder (or another program holds its saved progress
// so that it cannot be read), 4 the data folder's lock file cannot be locked.
constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFolderInUse = frontends::kExitProgressInUse;
constexpr int kExitLockRefused = 4;

template <class T>
bool number(const char* s, T& out) {
  auto end = s + std::strlen(s);
  auto [p, err] = std::from_chars(s, end, out);
  return err == std::errc() && p == end;
}

// Builds without a window kept progress in a folder of their own: the first
// start on the one folder every build shares brings it over, if the shared one
// has none yet. The files are renamed, never copied, so no progress is left
// in two places.
void adoptEarlierProgress(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const std::string earlier = eng::earlierDataDir(dataDir);
  std::error_code error;
  if (earlier.empty() || !fs::is_regular_file(fs::symlink_status(earlier + "/progress.sqlite", error)) ||
      fs::exists(fs::symlink_status(dataDir + "/progress.sqlite", error)))
    return;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = earlier + "/progress.sqlite" + suffix, to = dataDir + "/progress.sqlite" + suffix;
    if (!fs::exists(fs::symlink_status(from, error))) continue;
    fs::rename(from, to, error);
    if (error) {
      std::fprintf(stderr, "trivia: cannot move the saved progress %s to %s: %s\n", from.c_str(), to.c_str(),
                   error.message().c_str());
      return;
    }
  }
  std::fprintf(stderr, "trivia: moved the saved progress from %s to %s\n", earlier.c_str(), dataDir.c_str());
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
        std::exit(kExitUsage);
      }
      return argv[++i];
    };
    if (a == "--driver") driverMode = true;
    else if (a == "--text") textMode = true;
    else if (a == "--data-dir") {
      dataDir = value();
      // An empty folder name would quietly mean the player's real progress.
      if (dataDir.empty()) return std::fprintf(stderr, "trivia: --data-dir needs a folder\n"), kExitUsage;
    }
    else if (a == "--content") contentDir = value();
    else if (a == "--verbose") verbose = true;
    else if (a == "--seed") {
      uint64_t seed = 0;
      if (!number(value(), seed)) return std::fprintf(stderr, "trivia: --seed takes a whole number\n"), kExitUsage;
      options.seed = seed;
    } else if (a == "--ads") {
      std::string mode = value();
      if (mode != "fill" && mode != "none") return std::fprintf(stderr, "trivia: --ads takes fill or none\n"), kExitUsage;
      options.adsFill = mode == "fill";
    } else if (a == "--frames") {
      if (!number(value(), frames) || frames < 0) return std::fprintf(stderr, "trivia: --frames takes a count\n"), kExitUsage;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "trivia: unknown option %s\n%s", a.c_str(), kUsage);
      return kExitUsage;
    }
  }

  const bool windowed = !driverMode && !textMode;
  const bool usesDefaultFolder = dataDir.empty();
  if (dataDir.empty()) {
    std::string why;
    dataDir = eng::defaultDataDir(why);
    if (dataDir.empty()) {
      frontends::refuseToStart("no folder for saved progress (" + why + "); give one with --data-dir DIR", windowed);
      return kExitUsage;
    }
  }
  std::error_code absoluteError;
  dataDir = std::filesystem::absolute(dataDir, absoluteError).string();

  // Held until the game has ended and its store has saved its last values.
  eng::FolderLock::Outcome locked;
  std::string lockMessage;
  eng::FolderLock lock = eng::FolderLock::take(dataDir, locked, lockMessage);
  if (locked == eng::FolderLock::Outcome::HeldElsewhere) {
    frontends::refuseToStart(lockMessage, windowed);
    return kExitFolderInUse;
  }
  if (locked == eng::FolderLock::Outcome::Refused) {
    frontends::refuseToStart(lockMessage, windowed);
    return kExitLockRefused;
  }
  if (locked == eng::FolderLock::Outcome::Unavailable) {
    std::fprintf(stderr, "trivia: %s; the store will say whether progress can be saved\n", lockMessage.c_str());
  } else if (!lockMessage.empty()) {
    std::fprintf(stderr, "trivia: %s\n", lockMessage.c_str());
  }
  if (usesDefaultFolder) adoptEarlierProgress(dataDir);
  options.useContent(contentDir, TRIVIA_GENERATED_DIR);
  options.dataDir = dataDir;

  if (driverMode) {
    std::string error;
    bool inUse = false;
    auto host = eng::Host::create(std::move(options), error, &inUse);
    if (!host) {
      std::fprintf(stderr, "trivia: %s\n", error.c_str());
      return inUse ? kExitFolderInUse : kExitCannotStart;
    }
    host->engine().start();
    driver::Driver d(*host, frontends::shotFunction());
    return d.run(std::cin, std::cout);
  }
  // Playing, the log stays off the player's screen: it goes to the data folder.
  options.logToStderr = verbose;
  options.logFile = dataDir + "/trivia.log";
  return frontends::play(std::move(options), textMode, frames);
}
