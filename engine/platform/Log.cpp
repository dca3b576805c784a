#include "engine/platform/Log.h"

#include <cstdio>

namespace eng {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(const std::string& text) {
  if (!file_ || written_ >= kFileLimit) return;
  written_ += static_cast<long>(text.size()) + 1;
  if (written_ < kFileLimit) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
  } else {
    std::fputs("log: this run's file is full; later lines are not kept here\n", file_);
  }
  std::fflush(file_);  // a crash keeps what led to it
}

void Log::line(const std::string& text) {
  Mutex::Hold hold(mutex_);
  if (echo_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  write(text);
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
