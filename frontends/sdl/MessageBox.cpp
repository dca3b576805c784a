/*
 * Shows an error in a box without a parent window, not trying on desktop Linux when neither
 * display variable is set.
 */
#include "frontends/sdl/MessageBox.h"

#include <SDL.h>

#include <cstdlib>

namespace window {

bool showError(const std::string& text) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
#endif
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Agent Trivia", text.c_str(), nullptr) == 0;
}

}  // namespace window
