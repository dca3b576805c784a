#pragma once
// The persistent integer store: string keys, 32-bit signed values.
//
// Rules of use: a key that was never written reads 0; a write replaces the
// value and is committed before write() returns, so it survives a crash or a
// kill of the game. There is no delete and no flush. Single-threaded: use a
// store from one thread (the main one).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

class Log;

// The keys the game keeps, in the order a listing of the progress gives them
// (the driver's `store`). The game names them once, at start-up, with
// ENG_SAVED_KEYS; the engine itself names no key of the game's.
const std::vector<std::string_view>& savedKeys();
bool declareSavedKeys(std::span<const std::string_view> keys);  // a second declaration is a programming error

class Store {
 public:
  virtual ~Store() = default;
  virtual int32_t read(std::string_view key) = 0;              // 0 when absent
  virtual void write(std::string_view key, int32_t value) = 0;  // committed on return

  // Whether this run's changes reach the disk. False while some are kept in
  // memory only (disk full, the file read-only or locked, no file at all):
  // front ends show a notice while it is.
  virtual bool saving() const { return true; }
  // Whether `key` held something that is not a 32-bit integer when the store
  // opened (it reads 0 then) and has not been written since: a value lost to
  // damage, as opposed to one never written.
  virtual bool damaged(std::string_view key) const {
    (void)key;
    return false;
  }
  // How many writes the store has taken, for a reader that looks every frame
  // (the gold on screen): what it read is still the value while the count
  // stays. None: this store does not count, so such a reader reads each time.
  std::optional<uint64_t> writeCount() const { return counts_ ? std::optional<uint64_t>(writes_) : std::nullopt; }

 protected:
  void countWrites() { counts_ = true; }
  void counted() { ++writes_; }

 private:
  friend class StoreWatch;
  bool counts_ = false;
  uint64_t writes_ = 0;
};

// Counts the writes it passes to the store it holds. The host's store is one,
// so every write of the game, the front end and the driver is counted.
class CountingStore final : public Store {
 public:
  explicit CountingStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) { countWrites(); }
  int32_t read(std::string_view key) override { return inner_->read(key); }
  void write(std::string_view key, int32_t value) override {
    counted();
    inner_->write(key, value);
  }
  bool saving() const override { return inner_->saving(); }
  bool damaged(std::string_view key) const override { return inner_->damaged(key); }

 private:
  std::unique_ptr<Store> inner_;
};

// For a reader that looks every frame (the gold on screen): whether the store
// may hold other values than when it last said so. Always, for a store that
// does not count its writes.
class StoreWatch {
 public:
  // Asked every frame: it reads the count directly rather than through
  // writeCount()'s optional, which the web build returns through memory.
  [[gnu::always_inline]] bool changed(const Store& store) {
    if (looked_ && store.counts_ && store.writes_ == seen_) return false;
    looked_ = true;
    seen_ = store.writes_;  // 0 for a store that does not count
    return true;
  }
  // Whether changed() would say so now (without taking the look).
  bool wouldChange(const Store& store) const { return !(looked_ && store.counts_ && store.writes_ == seen_); }

 private:
  bool looked_ = false;
  uint64_t seen_ = 0;
};

// Keeps values in memory only: for tests and for a platform without a disk.
// Copies share their values.
class MemoryStore final : public Store {
 public:
  MemoryStore();
  // One that stands in for a store on disk that could not be opened: the same,
  // except that it says it is not saving.
  static std::unique_ptr<MemoryStore> standIn();

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool saving() const override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// The store the build provides for progress kept in `dataDir`: SQLite
// (SqliteStore.h) where the build has it; nullptr, with a log line, where it
// does not. nullptr with `*notReadable` set: the saved progress is there but
// cannot be read now, and the game must not play on it. `log` must outlive
// the store.
std::unique_ptr<Store> openDefaultStore(const std::string& dataDir, Log& log, std::string* notReadable = nullptr);

}  // namespace eng

#define ENG_SAVED_KEYS(keys) \
  namespace {                \
  [[maybe_unused]] const bool kSavedKeysDeclared = ::eng::declareSavedKeys(keys); \
  }
