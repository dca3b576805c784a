#pragma once
#include <string>

namespace eng {

// The name of the game's folder inside the user's data folder: the same for
// every build, so the window and the terminal play the same progress.
inline constexpr const char* kDataFolderName = "trivia-games/agent-trivia";

// The game's data folder by the XDG rules: $XDG_DATA_HOME/<name> when that is
// an absolute path (a relative or empty one is ignored), else
// $HOME/.local/share/<name>, with HOME from the environment when it is an
// absolute path, else from the user's entry in the password database. ""
// when none can be found, with `why` saying what was missing.
std::string defaultDataDir(std::string& why);

// The same rules on given values (nullptr for unset), for tests.
std::string dataDirFrom(const char* xdgDataHome, const char* home, const char* passwdHome, std::string& why);

// Where earlier builds without a window kept progress: the folder beside ours
// named "bond-trivia" ("" for a data folder not of defaultDataDir()'s shape).
std::string earlierDataDir(const std::string& dataDir);

}  // namespace eng
