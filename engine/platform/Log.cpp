#include "engine/platform/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace eng {

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::toFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // path.2 goes, path.1 becomes path.2, the last run's file becomes path.1.
  for (int i = kKeptRuns - 1; i >= 1; --i) {
    const fs::path older = path + "." + std::to_string(i);
    const fs::path newer = i == 1 ? p : fs::path(path + "." + std::to_string(i - 1));
    if (fs::exists(newer, ec)) fs::rename(newer, older, ec);
  }
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  Mutex::Hold hold(mutex_);
  if (file_) std::fclose(file_);
  file_ = f;
  written_ = 0;
  return true;
}

void Log::line(const std::string& text) {
  Mutex::Hold hold(mutex_);
  if (echo_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ && written_ < kFileLimit) {
    written_ += static_cast<long>(text.size()) + 1;
    if (written_ < kFileLimit) {
      std::fwrite(text.data(), 1, text.size(), file_);
      std::fputc('\n', file_);
    } else {
      std::fputs("log: this run's file is full; later lines are not kept here\n", file_);
    }
    std::fflush(file_);  // a crash keeps what led to it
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
