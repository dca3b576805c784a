#pragma once
// The persistent integer store: string keys, 32-bit signed values.
//
// Rules of use: a key that was never written reads 0; a write replaces the
// value and is committed before write() returns, so it survives a crash or a
// kill of the game. There is no delete and no flush. Single-threaded: use a
// store from one thread (the main one).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Log;

class Store {
 public:
  virtual ~Store() = default;
  virtual int32_t read(std::string_view key) = 0;              // 0 when absent
  virtual void write(std::string_view key, int32_t value) = 0;  // committed on return
};

// Keeps values in memory only: for tests and for a platform without a disk.
// Copies share their values.
class MemoryStore final : public Store {
 public:
  MemoryStore();
  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// The store the build provides for progress kept in `dataDir`: SQLite
// (SqliteStore.h) where the build has it; nullptr, with a log line, where it
// does not. `log` must outlive the store.
std::unique_ptr<Store> openDefaultStore(const std::string& dataDir, Log& log);

}  // namespace eng
