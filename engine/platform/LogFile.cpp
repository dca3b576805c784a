// The log's file, apart from the rest of the log: a build without files (the
// web module) leaves this out and answers that there is no file.
#include <cstdio>
#include <string>

#include "engine/platform/Log.h"

namespace eng {

bool Log::toFile(const std::string& path) {
  // path.2 goes, path.1 becomes path.2, the last run's file becomes path.1.
  // (Only the C library: the folder is the data folder, already made.)
  for (int i = kKeptRuns - 1; i >= 1; --i) {
    const std::string older = path + "." + std::to_string(i);
    const std::string newer = i == 1 ? path : path + "." + std::to_string(i - 1);
    std::rename(newer.c_str(), older.c_str());
  }
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  Mutex::Hold hold(mutex_);
  if (file_) std::fclose(file_);
  file_ = f;
  written_ = 0;
  // What was said before the file was there (opening the store) goes first.
  for (auto& text : pending_) write(text);
  return true;
}

}  // namespace eng
