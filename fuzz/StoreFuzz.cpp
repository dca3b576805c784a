// Opening the store on arbitrary file bytes: whatever the file holds, the
// store opens (moving a damaged file aside) or declines with a log line; the
// seven keys read, and a write goes through. No crash, no hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"

namespace {

const std::filesystem::path& workDir() {
  static const std::filesystem::path dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "trivia-store-fuzz-XXXXXX").string();
    if (!::mkdtemp(templ.data())) std::abort();
    return std::filesystem::path(templ);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = workDir();
  // The last input's file, its journal files and any copy moved aside.
  for (auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
  const std::string path = (dir / "progress.sqlite").string();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  eng::Log log(false);
  auto store = eng::SqliteStore::open(path, log);
  if (!store) return 0;
  int64_t sum = 0;
  for (const char* key : {"dil", "altin", "level", "acikLeveller", "skor1", "skor2", "skor3"}) sum += store->read(key);
  store->write("altin", static_cast<int32_t>(sum & 0xffff));
  if (store->read("altin") != static_cast<int32_t>(sum & 0xffff)) __builtin_trap();
  return 0;
}
