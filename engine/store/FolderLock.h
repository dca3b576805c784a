#pragma once
// One copy of the game at a time on a data folder. Two copies writing one
// store would each keep their own gold and overwrite the other's, so the game
// holds an advisory lock (flock) on `<folder>/progress.lock` for as long as it
// runs; the lock goes with the process, however it ends.

#include <string>

namespace eng {

class FolderLock {
 public:
  enum class Outcome {
    Taken,          // this copy plays on the folder
    HeldElsewhere,  // another copy plays on it: this one must not run
    Unavailable,    // no lock file can be made (a read-only folder): the store cannot write either
    Refused,        // the lock file is there but cannot be locked (a folder, a FIFO, not
                    // readable by this user): this one must not run, or two could
  };

  // Takes the lock of `folder`, creating the folder and the lock file (0600,
  // never through a link: a link there is moved aside) as needed. `message`
  // says what was found when the outcome is not Taken (for HeldElsewhere it
  // names the other copy's process), and what was moved aside when it is.
  static FolderLock take(const std::string& folder, Outcome& outcome, std::string& message);

  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();  // lets go of the lock

  bool held() const { return fd_ >= 0; }

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace eng
