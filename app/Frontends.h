#pragma once
// The front ends this build has, behind one small face for main().

#include <string>

#include "engine/Host.h"
#include "frontends/driver/Driver.h"

namespace frontends {

std::string userDataDir();        // the platform's data folder for the game, or ""
driver::ShotFn shotFunction();    // the window's offscreen renderer, or none
// Plays in a window where a display exists (unless `text`), else in the
// terminal; quits after `frames` drawn frames when that is not negative.
int play(eng::HostOptions options, bool text, long frames);

}  // namespace frontends
