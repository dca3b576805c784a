/*
 * Inspects what stands at a path without following a link there, moves it to a free time-stamped
 * name, and opens files for private writing. moveAside gives renameNoReplace to takeAsideName as
 * the step that claims a name, and errno carries the outcome between them: EEXIST moves on to the
 * next name, anything else ends the search.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>

namespace eng::files {

namespace {
constexpr std::size_t kMaxAsideNames = 1000;

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}
}  // namespace

std::string notAFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    // readlink adds no terminator, so the returned length bounds the string; if it fails, the
    // target is left out.
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return "a symbolic link" + (n > 0 ? " to " + std::string(target, static_cast<std::size_t>(n)) : std::string()) +
           ", which the game never follows";
  }
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO, not a regular file";
  return "not a regular file";
}

std::string takeAsideName(const std::string& path, const std::function<int(const std::string&)>& take,
                          std::string& error) {
  const std::string base = path + ".damaged-" + timeStamp();
  for (std::size_t n = 1; n <= kMaxAsideNames; ++n) {
    // The first try is the bare stamp, the second ends in -2 and the last in -1000.
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (take(aside) == 0) return aside;
    if (errno != EEXIST) {
      error = aside + ": " + std::strerror(errno);
      return {};
    }
  }
  error = "every name up to " + base + "-" + std::to_string(kMaxAsideNames) + " is taken";
  return {};
}

int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without no-replace renames: check, then rename.
  if (::access(to.c_str(), F_OK) == 0 || errno != ENOENT) {
    // Any answer but ENOENT counts as taken, so takeAsideName goes on to another name.
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

std::string moveAside(const std::string& path, std::string& error) {
  return takeAsideName(path, [&](const std::string& to) { return renameNoReplace(path, to); }, error);
}

int openPrivateForWriting(const std::string& path) {
  // O_NONBLOCK matters only until fstat has shown a regular file, and is then cleared. The mode
  // here applies only to a newly created file, hence the fchmod below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  ::fchmod(fd, 0600);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace eng::files
