#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/ValueMap.h"

namespace eng {

namespace {

constexpr mode_t kFileMode = 0600;
// Long enough to ride out a checkpoint by another connection, short enough that
// a store locked by some other program costs the game a hitch, not a freeze.
constexpr int kBusyTimeoutMs = 250;
// A store that cannot be read at the start is tried this many times, this far
// apart (each try also waits out the busy timeout), before the game gives up.
constexpr int kNotReadableRounds = 6;
constexpr int kNotReadablePauseMs = 250;
constexpr const char* kSideFiles[] = {"-wal", "-shm"};

constexpr const char* kCreateTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

using Keys = std::set<std::string, std::less<>>;

// A key as it goes into a log line: quoted, control characters masked so one
// odd key cannot break the log into several lines.
std::string quotedKey(std::string_view key) {
  std::string out = "\"";
  for (char c : key) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out + "\"";
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// What a stored value that is not a 32-bit integer actually holds, for the log.
std::string describeValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return "the integer " + std::to_string(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return "the real number " + std::to_string(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
      std::string text = columnText(stmt, column);
      if (text.size() > 40) text = text.substr(0, 40) + "...";
      return "the text " + quotedKey(text);
    }
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

struct Outcome {
  int rc = SQLITE_OK;
  std::string message;
  bool ok() const { return rc == SQLITE_OK; }
};

// Runs `sql`, calling `row` for each result row.
template <class Row>
Outcome eachRow(sqlite3* db, const char* sql, Row&& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  Outcome out{rc, rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db))};
  sqlite3_finalize(stmt);
  return out;
}

Outcome run(sqlite3* db, const char* sql) {
  return eachRow(db, sql, [](sqlite3_stmt*) {});
}

// Errors that say the bytes are not a store, as opposed to errors of access
// (permissions, locks, I/O, a full disk) where the file may be perfectly fine.
bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errnoText() { return std::strerror(errno); }

// --- Files, looked at without following links.

enum class Kind { Missing, File, Link, Folder, Other, Unknown };

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

Kind kindOf(const std::string& path, FileId* id = nullptr, off_t* size = nullptr) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Missing : Kind::Unknown;
  if (id) *id = {st.st_dev, st.st_ino};
  if (size) *size = st.st_size;
  if (S_ISLNK(st.st_mode)) return Kind::Link;
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return Kind::Other;
}

// The store file and its WAL as they stand, to tell whether a read taken
// without locks saw them whole: nothing may change while it reads, and the
// WAL must be empty (its changes are not read without locks).
struct Snapshot {
  Kind kind = Kind::Missing;
  FileId id;
  off_t size = -1;
  timespec mtime{};
  off_t walSize = 0;
  bool journal = false;  // a rollback journal: another program is in the middle of a write

  static Snapshot of(const std::string& path) {
    Snapshot s;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      s.kind = S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
      s.id = {st.st_dev, st.st_ino};
      s.size = st.st_size;
      s.mtime = st.st_mtim;
    }
    if (::lstat((path + "-wal").c_str(), &st) == 0) s.walSize = S_ISREG(st.st_mode) ? st.st_size : -1;
    s.journal = ::lstat((path + "-journal").c_str(), &st) == 0;
    return s;
  }
  bool readableWithoutLocks() const { return kind == Kind::File && walSize == 0 && !journal; }
  bool operator==(const Snapshot& o) const {
    return kind == o.kind && id == o.id && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && walSize == o.walSize && journal == o.journal;
  }
};

// Copies a file's bytes to a new file `to` (0600, never over an existing one),
// synced before it counts. Returns 0, or -1 with errno set.
int copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return -1;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    errno = error;
    return -1;
  }
  bool ok = ::fchmod(out, kFileMode) == 0;
  char buffer[65536];
  while (ok) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      ok = put > 0;
      if (ok) done += put;
    }
  }
  ok = ok && ::fsync(out) == 0;
  const int error = errno;
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (ok) return 0;
  ::unlink(to.c_str());  // our own half-made copy
  errno = error ? error : EIO;
  return -1;
}

// Renames the store file (and its -wal/-shm, which belong to it: a stale WAL
// left behind would be replayed into the fresh store) to a name that no earlier
// copy has taken. `what` says what is wrong with it, for the log.
bool moveAside(const std::string& path, const std::string& what, Log& log) {
  std::string error;
  const std::string aside = files::moveAside(path, error);
  if (aside.empty()) {
    log.line("store: " + path + " " + what + " and cannot be moved aside: " + error);
    return false;
  }
  for (const char* suffix : kSideFiles) {
    if (kindOf(path + suffix) != Kind::Missing && files::renameNoReplace(path + suffix, aside + suffix) != 0) {
      log.line("store: " + path + " was moved aside to " + aside + " but its " + suffix +
               " file cannot follow: " + errnoText());
      return false;
    }
  }
  log.line("store: " + path + " " + what + "; moved it aside to " + aside + " and started a fresh store");
  return true;
}

// A -wal or -shm name that holds something the store must not open: moved
// aside alone, the store file itself is fine.
bool moveSideFileAside(const std::string& file, const std::string& what, Log& log) {
  std::string error;
  const std::string aside = files::moveAside(file, error);
  if (aside.empty()) {
    log.line("store: " + file + " is " + what + " and cannot be moved aside: " + error);
    return false;
  }
  log.line("store: " + file + " is " + what + "; moved it aside to " + aside);
  return true;
}

// The player's own file loses the bits that let others read it; a file of
// another owner (the player runs the game as root, say) is left as it is. A
// file its user made read-only stays so, and opens read-only.
void keepPrivate(const std::string& file, Log& log) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 &&
      ::fchmod(fd, st.st_mode & 0700) != 0) {
    log.line("store: cannot make " + file + " readable by its user only: " + errnoText());
  }
  ::close(fd);
}

// A file the store made, back to 0600: SQLite gives an empty -wal or -shm
// the mode of the store file when it opens it, whoever's that is.
void makePrivateAgain(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != kFileMode) ::fchmod(fd, kFileMode);
  ::close(fd);
}

// A new empty file, 0600 whatever the umask; never through a link. Returns 0,
// or -1 with errno set (EEXIST when the name is taken).
int createPrivate(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return -1;
  ::fchmod(fd, kFileMode);
  ::close(fd);
  return 0;
}

// The store's file as an SQLite URI, for the one way of opening it that needs
// one (immutable, read-only); every byte outside a few safe ones is escaped.
std::string fileUri(const std::string& path, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (safe) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out + "?" + query;
}

// --- Connections.

enum class Access {
  ReadWrite,
  ReadOnly,   // shared locks, the WAL read as usual
  Immutable,  // no locks at all: for a file held by another program or a folder without its -shm
};

struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  bool writable = false;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept { *this = std::move(other); }
  Connection& operator=(Connection&& other) noexcept {
    std::swap(db, other.db);
    std::swap(upsert, other.upsert);
    std::swap(writable, other.writable);
    return *this;
  }
  ~Connection() { close(); }
  void close() {
    sqlite3_finalize(std::exchange(upsert, nullptr));
    sqlite3_close(std::exchange(db, nullptr));
    writable = false;
  }
};

// What a connection found in the file.
struct Loaded {
  ValueMap values;
  Keys damaged;                     // keys whose value is not a 32-bit integer
  std::vector<std::string> notes;   // log lines about them, said once per run
};

enum class Verdict { Good, Damaged, Unusable };
struct Probe {
  Verdict verdict;
  std::string reason;
};

Probe fail(const Outcome& outcome, const std::string& what) {
  return {isDamage(outcome.rc) ? Verdict::Damaged : Verdict::Unusable, what + ": " + outcome.message};
}

// Reads every value into memory: the store is small, and reads then cost a
// hash lookup and cannot fail mid-game.
Probe loadValues(sqlite3* db, const std::string& path, Loaded& loaded) {
  int badKeys = 0;
  Outcome outcome = eachRow(db, "SELECT key, value FROM entries", [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      ++badKeys;
      return;
    }
    std::string key = columnText(s, 0);
    const sqlite3_int64 value = sqlite3_column_int64(s, 1);
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      loaded.notes.push_back("store: key " + quotedKey(key) + " in " + path + " holds " + describeValue(s, 1) +
                             ", not a 32-bit integer; it reads 0 until written");
      loaded.damaged.insert(std::move(key));
      return;
    }
    loaded.values.emplace(std::move(key), static_cast<int32_t>(value));
  });
  if (!outcome.ok()) return fail(outcome, "cannot be read");
  if (badKeys > 0) {
    loaded.notes.push_back("store: " + path + " has " + std::to_string(badKeys) +
                           " row(s) whose key is not text; ignored");
  }
  return {Verdict::Good, {}};
}

// Opens the file, checks that it is a store of ours and loads its values;
// with write access, also sets it up for writing. Nothing is written to the
// file before it has passed the checks and its values are read, so a file
// found damaged keeps its original bytes. A Good probe may still give a
// connection that cannot write (a read-only file).
Probe connect(const std::string& path, Access access, int busyMs, Connection& c, Loaded& loaded, Log& log) {
  const std::string name = access == Access::Immutable ? fileUri(path, "immutable=1") : path;
  int flags = SQLITE_OPEN_NOFOLLOW | (access == Access::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
  if (access == Access::Immutable) flags |= SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr);
  if (rc != SQLITE_OK) return {Verdict::Unusable, std::string("cannot open: ") + sqlite3_errstr(rc)};
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, busyMs);
  // Closing the last connection would otherwise checkpoint a WAL into the file.
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::string integrity;
  Outcome outcome = eachRow(c.db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { integrity = columnText(s, 0); });
  if (!outcome.ok()) return fail(outcome, "cannot be read");
  if (integrity != "ok") return {Verdict::Damaged, "integrity check: " + integrity};

  int otherObjects = 0;
  std::string tableType;
  outcome = eachRow(c.db, "SELECT name, type FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                    [&](sqlite3_stmt* s) {
                      if (sameWord(columnText(s, 0), "entries")) {
                        tableType = columnText(s, 1);
                      } else {
                        ++otherObjects;
                      }
                    });
  if (!outcome.ok()) return fail(outcome, "cannot be read");
  const bool fresh = tableType.empty() && otherObjects == 0;
  if (!fresh) {
    if (tableType.empty()) return {Verdict::Damaged, "a database without the store's table"};
    if (tableType != "table") return {Verdict::Damaged, "the store's table is a " + tableType};
    std::string shape;
    outcome = eachRow(c.db, "SELECT name, type, pk FROM pragma_table_info('entries')", [&](sqlite3_stmt* s) {
      shape += columnText(s, 0) + " " + columnText(s, 1) + " " + std::to_string(sqlite3_column_int(s, 2)) + ";";
    });
    if (!outcome.ok()) return fail(outcome, "cannot be read");
    if (!sameWord(shape, "key TEXT 1;value INTEGER 0;")) {
      return {Verdict::Damaged, "the store's table has another shape (" + shape + ")"};
    }
    if (Probe read = loadValues(c.db, path, loaded); read.verdict != Verdict::Good) return read;
  }

  c.writable = access == Access::ReadWrite && sqlite3_db_readonly(c.db, "main") == 0;
  if (!c.writable) return {Verdict::Good, {}};

  std::string mode;
  outcome = eachRow(c.db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
  if (!outcome.ok()) return fail(outcome, "cannot be set up for writing");
  if (mode != "wal") {
    // Still a working store, with a slower journal.
    log.line("store: " + path + " cannot use the WAL journal (" + mode + "); writes will be slower");
  }
  outcome = run(c.db, "PRAGMA synchronous=NORMAL");
  if (!outcome.ok()) return fail(outcome, "cannot be set up for writing");
  if (fresh) {
    outcome = run(c.db, kCreateTable);
    if (!outcome.ok()) return fail(outcome, "cannot create the store's table");
  }
  rc = sqlite3_prepare_v3(c.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &c.upsert, nullptr);
  if (rc != SQLITE_OK) return fail({rc, sqlite3_errmsg(c.db)}, "cannot prepare writes");
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Verdict::Good, {}};
}

}  // namespace

struct SqliteStore::Impl {
  Impl(std::string path, Log& log) : path(std::move(path)), log(log) {}

  ~Impl() {
    closing = true;
    if (!pending.empty()) save();  // the last chance
    if (!pending.empty()) {
      std::string lost;
      for (const std::string& key : pending) {
        lost += (lost.empty() ? "" : ", ") + quotedKey(key) + " = " + std::to_string(values[key]);
      }
      log.line("store: these values of this run could not be saved to " + path + " and are lost: " + lost);
    }
    conn.close();
    removeEmptyFilesWeMade();
  }

  // Finds or makes the store's file and opens it, for writing where it can,
  // else for reading. At the start (`merge` false) the file's values become the
  // store's; later, the file's values count only for keys this run has not
  // written. A damaged file is moved aside only while no connection to it is
  // open; with `writableOnly`, a file that opens for reading only does not
  // count. False, with a log line at the start, when there is no store to be
  // had there.
  bool attach(bool merge, bool mayMoveAside, bool writableOnly = false) {
    notReadable.clear();
    // While writes fail, a lock held elsewhere is not waited for at every
    // write: the game would stall at each answer.
    const int busyMs = failing && !closing ? 0 : kBusyTimeoutMs;
    for (int round = 0; round < 2; ++round) {
      std::string error;
      if (!prepareFiles(error)) {
        if (!merge) log.line("store: cannot use " + path + ": " + error);
        return false;
      }
      Connection c;
      Loaded loaded;
      const Snapshot unread = Snapshot::of(path);
      Probe probe = connect(path, Access::ReadWrite, busyMs, c, loaded, log);
      if (probe.verdict == Verdict::Good && c.writable) {
        adopt(std::move(c), std::move(loaded), merge);
        return true;
      }
      if (writableOnly && probe.verdict != Verdict::Damaged) return false;
      // In the player's terms where the cause is a read-only file or folder
      // (SQLite's own words are "attempt to write a readonly database").
      const std::string readOnly = readOnlyCause();
      const std::string whyNotWritable = !readOnly.empty()                ? readOnly
                                         : probe.verdict == Verdict::Good ? "the file is read-only"
                                                                          : probe.reason;
      if (probe.verdict == Verdict::Unusable) {
        c.close();
        loaded = Loaded();
        probe = connect(path, Access::ReadOnly, busyMs, c, loaded, log);
        if (probe.verdict == Verdict::Unusable) {
          c.close();
          // Read without locks (held in exclusive mode by another program, a
          // read-only folder without the -shm file): only a read that saw the
          // file whole and alone counts. Otherwise what it saw is no verdict
          // on the file, damaged or not: the store is only unreadable now.
          const Snapshot before = Snapshot::of(path);
          if (!before.readableWithoutLocks()) {
            return notReadableNow(probe.reason + "; its latest changes are in its " +
                                  (before.journal ? "-journal" : "-wal") + " file");
          }
          loaded = Loaded();
          const std::string why = probe.reason;
          probe = connect(path, Access::Immutable, busyMs, c, loaded, log);
          const bool whole = Snapshot::of(path) == before && probe.verdict == Verdict::Good;
          if (probe.verdict != Verdict::Unusable && !whole) {
            c.close();
            return notReadableNow(why + "; it changed while it was read");
          }
        }
      }
      if (probe.verdict == Verdict::Good) {
        // Opened for reading only: the progress shows, and writes try again.
        adopt(std::move(c), std::move(loaded), merge);
        if (!merge) readOnlyAtStart(whyNotWritable);
        return true;
      }
      c.close();
      if (probe.verdict == Verdict::Damaged) {
        removeEmptyFilesWeMade();  // close the file before renaming it; what we made is not part of it
        // A file that changed while it was checked is being written by some
        // other program (a copy, a sync): what the check saw says nothing.
        if (!(Snapshot::of(path) == unread)) return notReadableNow("it changed while it was read");
        if (!mayMoveAside) return false;
        if (round == 0 && moveAside(path, "is damaged (" + probe.reason + ")", log)) continue;
        if (round > 0) log.line("store: the fresh store at " + path + " fails its own checks (" + probe.reason + ")");
        return false;
      }
      off_t size = -1;
      if (kindOf(path, nullptr, &size) == Kind::File && size == 0) {
        // An empty file that cannot even be read (disk full at the very first
        // start): nothing to show yet, and writes try again.
        kindOf(path, &id);
        if (!merge) readOnlyAtStart(whyNotWritable);
        return true;
      }
      // SQLite's own words for a folder it cannot add its -wal/-shm files to
      // ("unable to open database file") do not point at the folder.
      if (!merge) {
        log.line("store: cannot use " + path + ": " + probe.reason + (readOnly.empty() ? "" : "; " + readOnly));
      }
      return false;
    }
    return false;
  }

  // Before SQLite opens anything: whatever is not a plain file where the
  // store's files belong is moved aside, and a missing store file is made,
  // 0600, as are missing -wal/-shm files (SQLite would give them the mode of
  // the store file, whoever's it is).
  bool prepareFiles(std::string& error) {
    Kind kind = kindOf(path);
    if (kind == Kind::Folder) {
      error = "it is a folder";
      return false;
    }
    if (kind == Kind::Unknown) {
      error = errnoText();
      return false;
    }
    if (kind == Kind::Link || kind == Kind::Other) {
      if (!moveAside(path, "is " + files::notAFile(path), log)) {
        error = "it cannot be moved aside";
        return false;
      }
      kind = Kind::Missing;
    }
    for (const char* suffix : kSideFiles) {
      const std::string file = path + suffix;
      const Kind side = kindOf(file);
      if ((side == Kind::Link || side == Kind::Folder || side == Kind::Other) &&
          !moveSideFileAside(file, files::notAFile(file), log)) {
        error = "its " + std::string(suffix) + " file cannot be moved aside";
        return false;
      }
    }
    if (kind == Kind::Missing) {
      if (createPrivate(path) != 0 && errno != EEXIST) {
        error = "cannot create the file: " + errnoText();
        return false;
      }
    } else {
      keepPrivate(path, log);
    }
    for (const char* suffix : kSideFiles) {
      const std::string file = path + suffix;
      if (createPrivate(file) == 0) {
        made.push_back(file);
      } else if (errno == EEXIST) {
        keepPrivate(file, log);
      }
      // Otherwise SQLite cannot make it either, and says so when it tries.
    }
    return true;
  }

  void adopt(Connection&& c, Loaded&& loaded, bool merge) {
    conn = std::move(c);
    kindOf(path, &id);
    for (const std::string& file : made) makePrivateAgain(file);
    if (!merge) {
      values = std::move(loaded.values);
      damagedOnDisk = loaded.damaged;
      damagedKeys = std::move(loaded.damaged);
      for (const std::string& note : loaded.notes) log.line(note);
      return;
    }
    for (auto& [key, value] : loaded.values) {
      if (!pending.contains(key)) values[key] = value;
    }
    damagedOnDisk.clear();
    for (const std::string& key : loaded.damaged) {
      if (!pending.contains(key)) {
        values.erase(key);
        damagedKeys.insert(key);
      }
      damagedOnDisk.insert(key);
    }
  }

  // Why the store cannot write, when it is a read-only file or folder ("" when
  // neither is): the part of it a player can change.
  std::string readOnlyCause() const {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
      return "the folder " + folder + (errno == EROFS ? " is on a read-only file system" : " is read-only");
    }
    if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) return "the file is read-only";
    return {};
  }

  // The file is there but cannot be read as it is now: nothing is decided
  // about it, and nothing of it is taken for the store's values.
  bool notReadableNow(const std::string& why) {
    notReadable = why;
    return false;
  }

  void readOnlyAtStart(const std::string& why) {
    failing = true;
    log.line("store: " + path + " cannot be written (" + why +
             "); the saved progress shows, and this run's changes are kept in memory until saving works again");
  }

  // The -wal/-shm files that we made and SQLite left empty.
  void removeEmptyFilesWeMade() {
    for (const std::string& file : made) {
      off_t size = -1;
      if (kindOf(file, nullptr, &size) == Kind::File && size == 0) ::unlink(file.c_str());
    }
    made.clear();
  }

  // Whether the name still leads to the file the connection has open.
  bool stillThere() const {
    FileId now;
    const Kind kind = kindOf(path, &now);
    return kind == Kind::Unknown || (kind == Kind::File && now == id);
  }

  // The store file was deleted or replaced behind the game's back: everything
  // this run holds is written again, to a new store in its place.
  void startOverAfterLoss() {
    const bool deleted = kindOf(path) == Kind::Missing;
    log.line("store: " + path + (deleted ? " was deleted" : " was replaced by another file") +
             " while the game ran; writing every value of this run to the store there again");
    conn.close();  // the last connection: SQLite checkpoints into the old file and removes its -wal
    removeEmptyFilesWeMade();
    for (const char* suffix : kSideFiles) {
      // A -wal of the old file replayed into the new one would damage it.
      const std::string file = path + suffix;
      if (kindOf(file) != Kind::Missing) moveSideFileAside(file, "left from the store file that went", log);
    }
    for (const auto& [key, value] : values) pending.insert(key);
    damagedOnDisk.clear();
  }

  // Brings every value not yet on disk to it, in one transaction.
  void save() {
    if (conn.db && !stillThere()) startOverAfterLoss();
    std::string why;
    if (conn.db) sqlite3_busy_timeout(conn.db, failing && !closing ? 0 : kBusyTimeoutMs);
    if (!conn.writable && !reopenForWriting(why)) return noteFailure(why);
    if (!keepDamagedCopy(why) || !writePending(why)) return noteFailure(why);
    if (failing) {
      log.line("store: saving to " + path + " works again (" + std::to_string(failedWrites) +
               " write(s) had been kept in memory; every value is saved now)");
      failing = false;
      failedWrites = 0;
    }
  }

  bool reopenForWriting(std::string& why) {
    if (conn.db && ::access(path.c_str(), W_OK) != 0) {
      why = readOnlyCause();
      if (why.empty()) why = "the file is read-only";
      return false;
    }
    const bool noneOpen = conn.db == nullptr;
    Connection old = std::move(conn);
    if (attach(true, noneOpen, !noneOpen) && conn.writable) return true;
    if (!conn.db) conn = std::move(old);  // keep reading what we could read
    why = readOnlyCause();
    if (why.empty()) why = "it still cannot be opened for writing";
    return false;
  }

  // A value lost to damage is about to be replaced: the file as it is now,
  // damaged value and all, is kept aside first.
  bool keepDamagedCopy(std::string& why) {
    bool repairs = false;
    for (const std::string& key : pending) repairs = repairs || damagedOnDisk.contains(key);
    if (!repairs) return true;
    std::string error;
    const std::string aside =
        files::takeAsideName(path, [&](const std::string& to) { return copyFile(path, to); }, error);
    bool ok = !aside.empty();
    if (ok && kindOf(path + "-wal") == Kind::File && copyFile(path + "-wal", aside + "-wal") != 0) {
      error = aside + "-wal: " + errnoText();
      ok = false;
    }
    if (!ok) {
      why = "cannot keep a copy of it before replacing a damaged value: " + error;
      return false;
    }
    log.line("store: kept a copy of " + path + " as " + aside + " before replacing its damaged value(s)");
    damagedOnDisk.clear();
    return true;
  }

  bool writePending(std::string& why) {
    if (pending.empty()) return true;
    const bool batch = pending.size() > 1;
    Outcome outcome;
    if (batch && !(outcome = run(conn.db, "BEGIN IMMEDIATE")).ok()) {
      why = outcome.message;
      return false;
    }
    for (const std::string& key : pending) {
      sqlite3_bind_text(conn.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(conn.upsert, 2, values[key]);
      const int rc = sqlite3_step(conn.upsert);
      sqlite3_reset(conn.upsert);
      sqlite3_clear_bindings(conn.upsert);  // the key's bytes are not ours to keep pointing at
      if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(conn.db);
        // Make sure no transaction stays open to swallow the next writes.
        if (!sqlite3_get_autocommit(conn.db)) run(conn.db, "ROLLBACK");
        return false;
      }
    }
    if (batch && !(outcome = run(conn.db, "COMMIT")).ok()) {
      why = outcome.message;
      if (!sqlite3_get_autocommit(conn.db)) run(conn.db, "ROLLBACK");
      return false;
    }
    pending.clear();
    return true;
  }

  void noteFailure(const std::string& why) {
    ++failedWrites;
    if (failing) return;
    failing = true;
    log.line("store: cannot save " + quotedKey(lastKey) + " to " + path + " (" + why +
             "); this run's changes are kept in memory and saved as soon as saving works again");
  }

  std::string path;
  Log& log;
  Connection conn;
  FileId id;             // the file the connection has open
  ValueMap values;       // everything, saved or not: reads come from here
  Keys pending;          // written this run and not yet on disk
  Keys damagedKeys;      // damaged when the store opened, not written since
  Keys damagedOnDisk;    // damaged values still in the file, to be kept aside before their repair
  std::vector<std::string> made;  // -wal/-shm files made before SQLite opened
  std::string lastKey;
  std::string notReadable;  // why the last attach found the file unreadable for now, or ""
  bool failing = false;  // the last attempt to save failed (and said so)
  bool closing = false;
  int failedWrites = 0;
};

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& given, Log& log, std::string* notReadable) {
  namespace fs = std::filesystem;
  // By an absolute name, an SQLite build that reads "file:..." names as URIs
  // takes the store's path for what it is: a path.
  std::error_code error;
  const fs::path file = given.empty() ? fs::path() : fs::absolute(given, error);
  if (given.empty() || error) {
    log.line("store: cannot use \"" + given + "\" as the store's file" + (error ? ": " + error.message() : ""));
    return nullptr;
  }
  fs::create_directories(file.parent_path(), error);
  if (error) {
    log.line("store: cannot create the folder " + file.parent_path().string() + " for " + file.string() + ": " +
             error.message());
    return nullptr;
  }
  // The folders on the way may be links (a home folder on another disk): the
  // store opens its file in the folder they lead to, so SQLite, which refuses
  // a link anywhere in a name it must not follow, sees none. The file's own
  // name is never resolved: a link there is moved aside.
  const fs::path folder = fs::canonical(file.parent_path(), error);
  if (error) {
    log.line("store: cannot find the folder " + file.parent_path().string() + " for " + file.string() + ": " +
             error.message());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>((folder / file.filename()).string(), log);
  // A file held by another program, or caught in the middle of a change, is
  // waited for a little: a backup or a checkpoint lets go soon.
  for (int round = 1; !impl->attach(false, true); ++round) {
    if (impl->notReadable.empty()) return nullptr;
    if (round == kNotReadableRounds) {
      // A read-only folder keeps a WAL the store cannot read as it is: saying
      // so points at what to change; otherwise it is the program holding it.
      const std::string readOnly = impl->readOnlyCause();
      const std::string message =
          "the saved progress in " + impl->path + " cannot be read now (" + impl->notReadable +
          (readOnly.empty() ? "); another program may be holding it: close it, then start the game again"
                            : "; " + readOnly + "): make it writable, then start the game again");
      if (notReadable) {
        *notReadable = message;  // the caller says it, and ends the game
      } else {
        log.line("store: " + message);
      }
      return nullptr;
    }
    if (round == 1) log.line("store: " + impl->path + " cannot be read now (" + impl->notReadable + "); trying again");
    ::usleep(kNotReadablePauseMs * 1000);
  }
  return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqliteStore::~SqliteStore() = default;

int32_t SqliteStore::read(std::string_view key) { return readValue(impl_->values, key); }

void SqliteStore::write(std::string_view key, int32_t value) {
  // Memory first: a write the disk refuses still counts for the rest of the run.
  writeValue(impl_->values, key, value);
  if (auto damaged = impl_->damagedKeys.find(key); damaged != impl_->damagedKeys.end()) {
    impl_->damagedKeys.erase(damaged);
  }
  if (!impl_->pending.contains(key)) impl_->pending.emplace(key);
  impl_->lastKey = key;
  impl_->save();
}

bool SqliteStore::saving() const { return !impl_->failing && impl_->pending.empty(); }

bool SqliteStore::damaged(std::string_view key) const { return impl_->damagedKeys.contains(key); }

}  // namespace eng
