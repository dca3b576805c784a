#pragma once
// Plays the game in the terminal it was started from (ncursesw): the same
// scenes as the window, drawn in cells; keys, and the mouse where the terminal
// reports it. Returns the exit code: 0 after the game's Quit (or `frames`
// drawn frames, when that is not negative), 128 + the signal after Ctrl-C,
// SIGTERM or SIGHUP, 1 when there is no terminal to play in. The terminal is
// given back as it was in every case.

#include "engine/Host.h"

namespace terminal {

int run(eng::Host& host, long frames);

}  // namespace terminal
