#pragma once
// Plays the game in the terminal it was started from (ncursesw): the same
// scenes as the window, drawn in cells; keys, and the mouse where the terminal
// reports it. Returns the exit code: 0 after the game's Quit (or `frames`
// drawn frames, when that is not negative), 128 + the signal after Ctrl-C,
// SIGTERM or SIGHUP, 1 when there is no terminal to play in. The terminal is
// given back as it was in every case.

#include <memory>

#include "engine/Host.h"

namespace terminal {

int run(eng::Host& host, long frames);

// The terminal's side of the platform: its keyboard has a back key (Escape,
// Backspace), so the scenes' on-screen back controls stay hidden.
std::unique_ptr<eng::Platform> makePlatform();

}  // namespace terminal
