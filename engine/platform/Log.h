#pragma once
// The diagnostic log. Every line goes, verbatim, to standard error (unless
// silenced) and to a capture that the driver's `log` command drains. The
// capture keeps the newest kCaptureLimit lines, so a game left running with no
// reader does not grow without bound.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/Mutex.h"

namespace eng {

class Log {
 public:
  static constexpr std::size_t kCaptureLimit = 10000;

  explicit Log(bool echoToStderr = true) : echo_(echoToStderr) {}
  void line(const std::string& text);  // thread-safe
  std::vector<std::string> take();     // the lines since the last take()

 private:
  bool echo_;
  Mutex mutex_;
  std::deque<std::string> pending_;
};

}  // namespace eng
