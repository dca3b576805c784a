#pragma once
#include <string>

namespace eng {

// The user's data folder for the game when the platform offers none of its
// own: $XDG_DATA_HOME/bond-trivia, else ~/.local/share/bond-trivia, else "".
std::string defaultDataDir();

}  // namespace eng
