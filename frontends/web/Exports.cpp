// The module's exports (see Exports.h): a C face over web::Module, with the
// store reached through the host's two imports.

#include "frontends/web/Exports.h"

#include <cstdlib>
#include <string>

#include "frontends/web/BuiltInScenes.h"
#include "frontends/web/Module.h"

// Names the host module and function that the declaration binds to; the host supplies the body
// when it instantiates the module.
#define TRIVIA_IMPORT(name) __attribute__((import_module("trivia"), import_name(#name)))

extern "C" {
TRIVIA_IMPORT(store_get) int32_t trivia_store_get(const char* key, int32_t keyLen, char* out, int32_t outCap);
TRIVIA_IMPORT(store_set) int32_t trivia_store_set(const char* key, int32_t keyLen, const char* value, int32_t valueLen);
}

namespace {

// Longer than any 32-bit integer's text: a longer value is damaged anyway.
constexpr int32_t kValueCapacity = 64;

web::StoreHost importedStore() {
  web::StoreHost host;
  host.get = [](std::string_view key) -> std::optional<std::string> {
    char buf[kValueCapacity];
    // The result is the value's full length, which can be more than was copied, so it is checked
    // before it is used as a length of `buf`. Exactly 64 bytes still fit whole.
    const int32_t n = trivia_store_get(key.data(), static_cast<int32_t>(key.size()), buf, kValueCapacity);
    if (n < 0) return std::nullopt;
    // A value too long for the buffer: keep what came, marked so it cannot parse.
    if (n > kValueCapacity) return std::string(buf, kValueCapacity) + "...";
    return std::string(buf, static_cast<std::size_t>(n));
  };
  host.set = [](std::string_view key, std::string_view value) {
    return trivia_store_set(key.data(), static_cast<int32_t>(key.size()), value.data(),
                            static_cast<int32_t>(value.size())) == 0;
  };
  return host;
}

// Made at the first call that needs it, so trivia_log works before trivia_start. trivia_words and
// trivia_advert_picture use static functions and do not make it.
web::Module& module() {
  static web::Module m(web::builtInScenes(), importedStore());
  return m;
}

// Shared by every export that returns text. Assigning to it may move its bytes, so the host has to
// ask for the pointer again after each such call.
std::string out;

// Does not copy: the result is good only while the host's buffer is. A null pointer or a length of
// 0 or less gives an empty view.
std::string_view view(const char* p, int32_t len) {
  return len > 0 && p ? std::string_view(p, static_cast<std::size_t>(len)) : std::string_view();
}

}  // namespace

extern "C" {

// malloc(0) may return null, which would look like a failure, so at least one byte is asked for.
void* trivia_alloc(uint32_t n) { return std::malloc(n ? n : 1); }
void trivia_free(void* p) { std::free(p); }
const char* trivia_out_ptr() { return out.data(); }
int32_t trivia_out_len() { return static_cast<int32_t>(out.size()); }

// The line is copied into a string, as the host frees its buffer after the call.
void trivia_log(const char* line, int32_t len) { module().hostLog(std::string(view(line, len))); }

int32_t trivia_words(const char* tag, int32_t len) {
  out = web::Module::pageWords(view(tag, len));
  return static_cast<int32_t>(out.size());
}

int32_t trivia_advert_picture() {
  out = web::Module::advertPicture();
  return static_cast<int32_t>(out.size());
}

int32_t trivia_start(uint32_t seedLo, uint32_t seedHi, int32_t hasSeed, int32_t adsFill) {
  web::StartOptions options;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // Halves 1 (high) and 2 (low) give 0x100000002.
  if (hasSeed) options.seed = (static_cast<uint64_t>(seedHi) << 32) | seedLo;
  options.adsFill = adsFill != 0;
  // Text left by an earlier call must not be read as this start's message.
  out.clear();
  return module().start(options, out) ? 0 : 1;
}

int32_t trivia_command(const char* line, int32_t len) { return module().command(view(line, len), out); }

int32_t trivia_frames(int32_t n) { return module().frames(n); }

int32_t trivia_tap(float x, float y) { return module().tap({x, y}) ? 1 : 0; }

// 0 means success here, the other way round from trivia_tap and trivia_back.
int32_t trivia_tap_path(const char* path, int32_t len) { return module().tapPath(view(path, len)) ? 0 : 1; }

int32_t trivia_back() { return module().back() ? 1 : 0; }

// Tested before the cast, which would turn a negative key into a huge code point.
int32_t trivia_key(int32_t key) { return key > 0 && module().key(static_cast<char32_t>(key)) ? 1 : 0; }

void trivia_pause(int32_t paused) { module().pause(paused != 0); }

double trivia_wake() { return module().wake(); }

int32_t trivia_changes() {
  out = module().changes();
  return static_cast<int32_t>(out.size());
}

}  // extern "C"
