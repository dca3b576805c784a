/*
 * Picks the data folder from the first absolute path among XDG_DATA_HOME, HOME and the password
 * entry, and derives the earlier folder from the result. dataDirFrom holds the order of choice,
 * while defaultDataDir only gathers its inputs.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace eng {

namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

std::string passwdHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may give -1, and then 16384 bytes are used. The entry's strings live in this buffer,
  // so the folder is returned as a copy.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return found->pw_dir;
}

}  // namespace

std::string dataDirFrom(const char* xdgDataHome, const char* home, const char* fromPasswd, std::string& why) {
  why.clear();
  if (absolute(xdgDataHome)) return std::string(xdgDataHome) + "/" + kDataFolderName;
  if (absolute(home)) return std::string(home) + "/.local/share/" + kDataFolderName;
  if (absolute(fromPasswd)) return std::string(fromPasswd) + "/.local/share/" + kDataFolderName;
  why = "neither XDG_DATA_HOME nor HOME is set to an absolute path, and the user has no home folder";
  return {};
}

std::string earlierDataDir(const std::string& dataDir) {
  const std::string name = std::string("/") + kDataFolderName;
  // The suffix must match with something before it:
  // "/home/u/.local/share/trivia-games/agent-trivia" gives "/home/u/.local/share/bond-trivia".
  if (dataDir.size() <= name.size() || dataDir.compare(dataDir.size() - name.size(), name.size(), name) != 0) return {};
  return dataDir.substr(0, dataDir.size() - name.size()) + "/bond-trivia";
}

std::string defaultDataDir(std::string& why) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The password database is read only when neither variable is usable.
  if (absolute(xdg) || absolute(home)) return dataDirFrom(xdg, home, nullptr, why);
  const std::string fromPasswd = passwdHome();
  return dataDirFrom(xdg, home, fromPasswd.c_str(), why);
}

}  // namespace eng
