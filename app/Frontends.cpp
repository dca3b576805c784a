#include "app/Frontends.h"

#include <cstdio>

#if TRIVIA_HAVE_WINDOW
#include "frontends/sdl/MessageBox.h"
#include "frontends/sdl/Window.h"
#endif
#if TRIVIA_HAVE_TERMINAL
#include "frontends/text/Terminal.h"
#endif
#if TRIVIA_HAVE_SDL_AUDIO
#include "frontends/sdl/audio/SdlAudio.h"
#endif

namespace frontends {

namespace {
// The host, or nullptr with `exitCode` set and the reason said (in a message
// box too where the game would have opened a window).
[[maybe_unused]] std::unique_ptr<eng::Host> makeHost(eng::HostOptions options, bool windowed, int& exitCode) {
  std::string error;
  bool inUse = false;
  auto host = eng::Host::create(std::move(options), error, &inUse);
  if (host) return host;
  if (inUse) {
    refuseToStart(error, windowed);
    exitCode = kExitProgressInUse;
  } else {
    std::fprintf(stderr, "trivia: %s\n", error.c_str());
    exitCode = 1;
  }
  return nullptr;
}

// The speakers, before the first scene starts its music. Without a device the
// game plays silent; the recording of what played is kept either way.
[[maybe_unused]] void addSound(eng::Host& host) {
#if TRIVIA_HAVE_SDL_AUDIO
  eng::Host* h = &host;
  host.audio().setBackend(sdlaudio::makeSdlAudio(host.log(), [h](const std::string& asset) { return h->findAsset(asset); }));
#else
  (void)host;
#endif
}
}  // namespace

void refuseToStart(const std::string& message, bool windowed) {
  std::fprintf(stderr, "trivia: %s\n", message.c_str());
#if TRIVIA_HAVE_WINDOW
  if (windowed) window::showError(message);
#else
  (void)windowed;
#endif
}

driver::ShotFn shotFunction() {
#if TRIVIA_HAVE_WINDOW
  return window::shot;
#else
  return {};
#endif
}

int play(eng::HostOptions options, bool text, long frames) {
  (void)text;  // only a build with a window has a choice to make
#if TRIVIA_HAVE_WINDOW
  if (!text) {
    std::string why;
    if (window::canOpen(why)) {
      options.platform = window::makePlatform();
      int exitCode = 0;
      auto host = makeHost(std::move(options), true, exitCode);
      if (!host) return exitCode;
      host->engine().start();
      // The sound device takes a while to open (and longer to find there is
      // none): the first picture does not wait for it; the music joins then.
      return window::run(*host, frames, [&] { addSound(*host); });
    }
    std::fprintf(stderr, "trivia: no window (%s); playing in the terminal\n", why.c_str());
  }
#endif
#if TRIVIA_HAVE_TERMINAL
  options.platform = terminal::makePlatform();
  int exitCode = 0;
  auto host = makeHost(std::move(options), false, exitCode);
  if (!host) return exitCode;
  addSound(*host);
  host->engine().start();
  return terminal::run(*host, frames);
#else
  (void)options;
  (void)frames;
  std::fprintf(stderr, "trivia: this build has no front end to play in; try --driver\n");
  return 1;
#endif
}

}  // namespace frontends
