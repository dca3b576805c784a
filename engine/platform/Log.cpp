/*
 * Echoes each line and queues it for take() under one lock, so lines from different threads do not
 * mix and none is lost between copying and clearing.
 */
#include "engine/platform/Log.h"

#include <cstdio>

namespace eng {

void Log::line(const std::string& text) {
  Mutex::Hold hold(mutex_);
  if (echo_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (pending_.size() == kCaptureLimit) pending_.pop_front();
  pending_.push_back(text);
}

std::vector<std::string> Log::take() {
  Mutex::Hold hold(mutex_);
  std::vector<std::string> out(pending_.begin(), pending_.end());
  pending_.clear();
  return out;
}

}  // namespace eng
