#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/platform/Files.h"

namespace eng {

namespace {

constexpr const char* kLockFile = "progress.lock";

// The process id the holder wrote into the lock file, or "" if none is there.
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid;
}

// The lock file as it stands, opened for locking: made if missing, else opened
// for writing where it can be, for reading where only that is allowed (a
// read-only folder or file still takes a lock). -1 with errno set otherwise.
int openLockFile(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);  // whatever the umask
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  return fd;
}

}  // namespace

FolderLock FolderLock::take(const std::string& folder, Outcome& outcome, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string file = (std::filesystem::path(folder) / kLockFile).string();
  message.clear();
  auto refuse = [&](const std::string& what) {
    outcome = Outcome::Refused;
    message = "the lock file " + file + " " + what + ", so this copy cannot make sure it is the only one playing on " +
              folder + "; remove it, or give the game another folder with --data-dir";
    return FolderLock();
  };
  if (const std::string what = files::notAFile(file); !what.empty()) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return refuse("is " + what);
    // Not ours to follow: the link goes aside, its target is never touched.
    std::string why;
    const std::string aside = files::moveAside(file, why);
    if (aside.empty()) return refuse("is " + what + " and cannot be moved aside (" + why + ")");
    message = file + " was " + what + "; moved it aside to " + aside;
  }
  const int fd = openLockFile(file);
  if (fd < 0) {
    const int why = errno;
    // No lock file can be made in a folder that cannot be written (or made):
    // nor can the store write there, so no two copies can overwrite each other.
    if (why == EACCES || why == EROFS || why == ENOENT || why == ENOTDIR) {
      struct stat st {};
      if (::lstat(file.c_str(), &st) != 0) {
        outcome = Outcome::Unavailable;
        message = "cannot make the lock file " + file + ": " + std::strerror(why);
        return {};
      }
      if (why == EACCES) {
        return refuse("cannot be opened by this user (it belongs to user " + std::to_string(st.st_uid) + ")");
      }
    }
    return refuse("cannot be opened: " + std::string(std::strerror(why)));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse("is not a regular file");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    if (why == EWOULDBLOCK) {
      const std::string pid = holderOf(fd);
      ::close(fd);
      outcome = Outcome::HeldElsewhere;
      message = "another copy of the game" + (pid.empty() ? std::string() : " (process " + pid + ")") +
                " is playing on the saved progress in " + folder +
                "; close it first, or give this one another folder with --data-dir";
      return {};
    }
    ::close(fd);
    return refuse("cannot be locked: " + std::string(std::strerror(why)));
  }
  // Who holds it, for the message of the next copy that tries.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  outcome = Outcome::Taken;
  return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  std::swap(fd_, other.fd_);
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets go of the lock
}

}  // namespace eng
