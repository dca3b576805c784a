#pragma once
// The window front end (SDL2): draws the 1080x1920 canvas letterboxed into a
// resizable window, turns clicks, touches and keys into taps and the back key,
// shows the house advert over a paused game, and renders offscreen shots.
// Only frontends/sdl includes SDL headers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Host.h"
#include "engine/ui/Keys.h"

namespace window {

std::string prefPath();                         // the game's data folder (SDL_GetPrefPath), "" if none
bool canOpen(std::string& why);                 // a display exists and a window can be made
std::unique_ptr<eng::Platform> makePlatform();  // opens addresses with SDL_OpenURL (never a shell)
// The game loop, until the window closes or the game quits; with `frames` >= 0
// it ends after that many drawn frames. Returns the exit code.
// `afterFirstFrame`, when given, runs once the first frame is on screen: work
// that need not delay the first picture (opening the sound device) goes there.
int run(eng::Host& host, long frames, const std::function<void()>& afterFirstFrame = {});
// What the key with this SDL keycode means to the game: A-D, 1-4 (the
// keypad's too) answer, Escape and the phone's back button are the back key.
eng::GameKey gameKeyOf(int32_t keycode);
// Draws the current frame offscreen, as the window would, at 540x960 and
// writes it as a PNG. Needs no display.
bool shot(eng::Host& host, const std::string& file, std::string& why);

}  // namespace window
