#pragma once
// A message the player must see before the game ends without a window of its
// own: SDL's simple message box. False where none can be shown (no display).

#include <string>

namespace window {

bool showError(const std::string& text);

}  // namespace window
