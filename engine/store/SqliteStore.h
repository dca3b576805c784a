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
//
// The file: `path` is made absolute and opened by that name (never read as an
// SQLite URI). The store never follows a symbolic link for its file or its
// -wal/-shm files: a link found there is moved aside like a damaged file. Every
// file it creates is made readable by its user only; a file of another owner
// keeps its mode, and one of the player's own only loses the bits of others.
//
// What counts as damage:
// - The whole file (not SQLite, truncated, failing integrity_check, no table of
//   ours or one of another shape): renamed to `<path>.damaged-YYYYMMDD-HHMMSS`
//   (with `-2`, `-3`... if that name is taken; its -wal/-shm files go along),
//   one log line names both paths, and the store starts empty. A file that
//   changes while it is checked (another program writing it over) is not
//   damaged: it cannot be read now, like one held by another program.
// - One value (text, real, blob, null, or an integer outside 32 bits): only
//   that key is damaged. It reads 0, damaged() says so, it is logged once when
//   the store opens, and the next write of that key repairs it, after a copy of
//   the file as it was has been kept aside under the same kind of name.
//
// Nothing written is lost while the game runs. A write that cannot be saved
// (disk full, file locked, made read-only or deleted) is kept in memory, so
// reads stay consistent, and every value not yet on disk is saved again at the
// next write, and once more when the store closes; what still cannot be saved
// then is named in one log line. A run of failures logs once, and once more
// when saving works again. A file that can be read but not written (read-only
// file or folder, disk full, held by another program) opens read-only, when it
// can be read consistently: its progress shows, saving() is false, and each write tries to open it for
// writing again. A store file deleted or replaced while the game runs is made
// again at the next write, with every value of this run in it.
class SqliteStore final : public Store {
 public:
  // Opens (or creates) the store at `path`, creating missing folders. Returns
  // nullptr, with a log line, only if no store can be made or read at that path
  // at all (folder cannot be created, file cannot be created or read, damaged
  // file cannot be moved aside); the caller then runs on a stand-in
  // MemoryStore. A file that is there but cannot be read consistently now
  // (held in exclusive mode by another program, its latest changes in a WAL
  // that cannot be read) is tried again for a few seconds, never taken for
  // damage; if it still cannot be read, nullptr comes back with
  // `*notReadable` (when given) set to a message for the player: the game must
  // not play on it, or it would save over progress it never saw. `log` must
  // outlive the store.
  static std::unique_ptr<SqliteStore> open(const std::string& path, Log& log, std::string* notReadable = nullptr);
  ~SqliteStore() override;  // saves what is not saved yet, or logs what is lost

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool saving() const override;
  bool damaged(std::string_view key) const override;

 private:
  struct Impl;
  explicit SqliteStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
