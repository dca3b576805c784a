#pragma once
// The diagnostic log. Every line goes, verbatim, to standard error (unless
// silenced), to a file where one is given (play in a window or a terminal
// keeps it in the data folder, away from the player's screen) and to a
// capture that the driver's `log` command drains. The capture keeps the
// newest kCaptureLimit lines, so a game left running with no reader does not
// grow without bound.

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/Mutex.h"

namespace eng {

class Log {
 public:
  static constexpr std::size_t kCaptureLimit = 10000;

  static constexpr int kKeptRuns = 3;              // the file and two older runs beside it
  static constexpr long kFileLimit = 512 * 1024;  // bytes a run writes at most

  explicit Log(bool echoToStderr = true) : echo_(echoToStderr) {}
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void line(const std::string& text);  // thread-safe
  std::vector<std::string> take();     // the lines since the last take()

  // From now on every line also goes to `path`, a new file for this run in a
  // folder that exists, starting with the lines not yet taken: the runs before
  // are kept as `path`.1 and `path`.2, older ones go. A run that reaches
  // kFileLimit stops writing there with one last line saying so. False when
  // the file cannot be made; the log goes on without it.
  bool toFile(const std::string& path);

 private:
  bool echo_;
  Mutex mutex_;
  std::deque<std::string> pending_;
  void write(const std::string& text);  // to the file, within its limit; the mutex held
  std::FILE* file_ = nullptr;
  long written_ = 0;
};

}  // namespace eng
