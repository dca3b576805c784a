#pragma once
// The front ends this build has, behind one small face for main().

#include <string>

#include "engine/Host.h"
#include "frontends/driver/Driver.h"

namespace frontends {

// The exit code when the saved progress is in use elsewhere: another copy
// plays on the folder, or another program holds the store so that it cannot
// be read.
inline constexpr int kExitProgressInUse = 3;

// Tells the player why the game cannot start: a line on stderr, and a message
// box too when the game would have played in a window.
void refuseToStart(const std::string& message, bool windowed);
driver::ShotFn shotFunction();    // the window's offscreen renderer, or none
// Plays in a window where a display exists (unless `text`), else in the
// terminal; quits after `frames` drawn frames when that is not negative.
int play(eng::HostOptions options, bool text, long frames);

}  // namespace frontends
