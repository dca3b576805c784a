// The log's file, apart from the rest of the log: a build without files (the
// web module) leaves this out and answers that there is no file.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace eng {

bool Log::toFile(const std::string& path) {
  // Like the store's files, the log's are the game's own: a link (or a FIFO,
  // a folder) at one of their names is moved aside, never written through.
  for (int i = 0; i < kKeptRuns; ++i) {
    const std::string name = i == 0 ? path : path + "." + std::to_string(i);
    const std::string what = files::notAFile(name);
    if (what.empty()) continue;
    std::string error;
    const std::string aside = files::moveAside(name, error);
    line("log: " + name + " is " + what +
         (aside.empty() ? " and cannot be moved aside: " + error : "; moved it aside to " + aside));
  }
  // path.2 goes, path.1 becomes path.2, the last run's file becomes path.1.
  for (int i = kKeptRuns - 1; i >= 1; --i) {
    const std::string older = path + "." + std::to_string(i);
    const std::string newer = i == 1 ? path : path + "." + std::to_string(i - 1);
    std::rename(newer.c_str(), older.c_str());
  }
  const int fd = files::openPrivateForWriting(path);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!f) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  Mutex::Hold hold(mutex_);
  if (file_) std::fclose(file_);
  file_ = f;
  written_ = 0;
  // What was said before the file was there (opening the store) goes first.
  for (auto& text : pending_) write(text);
  return true;
}

}  // namespace eng
