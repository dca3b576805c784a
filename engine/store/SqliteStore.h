#pragma once
// The persistent store on SQLite, the game's own on a desktop. Its own
// library (trivia_store_sqlite), so that a build without SQLite links.

#include <memory>
#include <string>
#include <string_view>

#include "engine/store/Store.h"

namespace eng {

class Log;

// SQLite, one table of key -> integer, WAL journal, synchronous=NORMAL.
// A file that cannot be read as the store is moved aside (never deleted) with a
// log line, and a fresh store is started in its place.
//
// What counts as damage:
// - The whole file (not SQLite, truncated, failing integrity_check, no table of
//   ours or one of another shape): renamed to `<path>.damaged-YYYYMMDD-HHMMSS`
//   (with `-2`, `-3`... if that name is taken; its -wal/-shm files go along),
//   one log line names both paths, and the store starts empty.
// - One value (text, real, blob, null, or an integer outside 32 bits): only
//   that key is damaged. It reads 0, is logged once when the store opens, and
//   is repaired by the next write of that key; the other keys are kept.
//
// A write that cannot be saved (disk full, file locked or made read-only
// meanwhile) logs a line and is kept in memory, so reads stay consistent for
// the rest of the run; a run of failures logs once, and once more when saving
// works again. A store file that can be read but not written opens the same
// way, with a log line saying nothing will be saved.
class SqliteStore final : public Store {
 public:
  // Opens (or creates) the store at `path`, creating missing folders; the file
  // (and its -wal/-shm files) is made readable by its user only. Returns
  // nullptr, with a log line, only if no store can be made at that path at all
  // (folder cannot be created, file cannot be opened or created, damaged file
  // cannot be moved aside); the caller then runs on a MemoryStore and logs that
  // this run's progress will not be kept. `log` must outlive the store.
  static std::unique_ptr<SqliteStore> open(const std::string& path, Log& log);
  ~SqliteStore() override;

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;

 private:
  struct Impl;
  explicit SqliteStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
