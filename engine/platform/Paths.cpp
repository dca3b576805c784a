#include "engine/platform/Paths.h"

#include <cstdlib>

namespace eng {

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/bond-trivia";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/bond-trivia";
  return {};
}

}  // namespace eng
