#include "frontends/sdl/PngFile.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace window {

namespace {

// An SDL stream that collects what is written into a buffer: SDL_image's
// saving would not report a failure to close the file it writes.
SDL_RWops* intoBuffer(std::vector<unsigned char>& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* r) {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(r->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    const auto size = static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(r->hidden.unknown.data1)->size());
    // Only "where am I" is asked of a stream written front to back.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
    return SDL_SetError("a PNG buffer only grows");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
    auto& out = *static_cast<std::vector<unsigned char>*>(r->hidden.unknown.data1);
    const auto* from = static_cast<const unsigned char*>(p);
    out.insert(out.end(), from, from + size * n);
    return n;
  };
  rw->close = [](SDL_RWops* r) {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& file, std::string& why) {
  std::vector<unsigned char> bytes;
  SDL_RWops* rw = intoBuffer(bytes);
  // Closed here: not every saver of SDL_image closes a stream it was told to.
  const bool made = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
  if (rw) SDL_RWclose(rw);
  if (!made || bytes.empty()) {
    why = std::string("cannot make the PNG: ") + IMG_GetError();
    return false;
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size() && !error) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR) error = errno;
    else if (n == 0) error = EIO;
  }
  // A file system that only finds out at the end (delayed allocation) says so
  // here; a device that cannot sync (EINVAL) has nothing left to say.
  if (!error && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (error) {
    why = "cannot write " + file + ": " + std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace window
