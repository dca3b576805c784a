#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"

namespace eng {

namespace {

constexpr mode_t kFileMode = 0600;
// Long enough to ride out a checkpoint by another connection, short enough that
// a store locked by some other program costs the game a hitch, not a freeze.
constexpr int kBusyTimeoutMs = 250;
constexpr std::size_t kMaxAsideCopies = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Values = std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>>;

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
// (permissions, locks, I/O) where the file may be perfectly fine.
bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errnoText() { return std::strerror(errno); }

int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without no-replace renames: check, then rename.
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Renames the damaged file (and its -wal/-shm, which belong to it: a stale WAL
// left behind would be replayed into the fresh store) to a name that no earlier
// copy has taken.
bool moveAside(const std::string& path, const std::string& reason, Log& log) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".damaged-" + stamp;
  for (std::size_t n = 1; n <= kMaxAsideCopies; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (renameNoReplace(path, aside) != 0) {
      if (errno == EEXIST) continue;
      log.line("store: " + path + " is damaged (" + reason + ") and cannot be moved aside to " + aside + ": " +
               errnoText());
      return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      if (exists(path + suffix) && renameNoReplace(path + suffix, aside + suffix) != 0) {
        log.line("store: " + path + " was moved aside to " + aside + " but its " + suffix +
                 " file cannot follow: " + errnoText());
        return false;
      }
    }
    log.line("store: " + path + " is damaged (" + reason + "); moved it aside to " + aside +
             " and started a fresh store");
    return true;
  }
  log.line("store: " + path + " is damaged (" + reason + ") and every aside name up to " + base + "-" +
           std::to_string(kMaxAsideCopies) + " is taken");
  return false;
}

// Makes sure the file exists with mode 0600 before SQLite opens it: SQLite would
// create it world-readable, and it gives its -wal and -shm files the mode of
// the main file. Returns an error text, empty on success.
std::string prepareFile(const std::string& path, Log& log) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (fd >= 0) {
    ::fchmod(fd, kFileMode);  // the umask may have taken bits away; we want exactly 0600
    ::close(fd);
    return {};
  }
  if (errno != EEXIST) return "cannot create the file: " + errnoText();
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    struct stat st {};
    // Only the bits of others go: a file its user made read-only stays so, and
    // opens read-only.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0777) == (st.st_mode & kFileMode))
      continue;
    if (::chmod(file.c_str(), st.st_mode & kFileMode) != 0) {
      log.line("store: cannot make " + file + " readable by its user only: " + errnoText());
    }
  }
  return {};
}

}  // namespace

struct SqliteStore::Impl {
  enum class Verdict { Good, Damaged, Unusable };
  struct Probe {
    Verdict verdict;
    std::string reason;
  };

  Impl(std::string path, Log& log) : path(std::move(path)), log(log) {}
  ~Impl() {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }

  Probe fail(const Outcome& outcome, const std::string& what) const {
    return {isDamage(outcome.rc) ? Verdict::Damaged : Verdict::Unusable, what + ": " + outcome.message};
  }

  // Opens the file, checks that it is a store of ours, sets it up and loads
  // its values. Nothing is written to the file before it has passed the checks,
  // so a file found damaged keeps its original bytes.
  Probe connect() {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return {Verdict::Unusable, std::string("cannot open: ") + sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing the last connection would otherwise checkpoint a WAL into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string integrity;
    Outcome outcome = eachRow(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { integrity = columnText(s, 0); });
    if (!outcome.ok()) return fail(outcome, "cannot be read");
    if (integrity != "ok") return {Verdict::Damaged, "integrity check: " + integrity};

    int otherObjects = 0;
    std::string tableType;
    outcome = eachRow(db, "SELECT name, type FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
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
      outcome = eachRow(db, "SELECT name, type, pk FROM pragma_table_info('entries')", [&](sqlite3_stmt* s) {
        shape += columnText(s, 0) + " " + columnText(s, 1) + " " + std::to_string(sqlite3_column_int(s, 2)) + ";";
      });
      if (!outcome.ok()) return fail(outcome, "cannot be read");
      if (!sameWord(shape, "key TEXT 1;value INTEGER 0;")) {
        return {Verdict::Damaged, "the store's table has another shape (" + shape + ")"};
      }
    }

    readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (readOnly && fresh) return {Verdict::Unusable, "the file is read-only and holds no store"};
    if (!readOnly) {
      std::string mode;
      outcome = eachRow(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
      if (!outcome.ok() || mode != "wal") {
        // Still a working store, with a slower journal.
        log.line("store: " + path + " cannot use the WAL journal (" + (outcome.ok() ? mode : outcome.message) +
                 "); writes will be slower");
      }
      outcome = run(db, "PRAGMA synchronous=NORMAL");
      if (!outcome.ok()) return fail(outcome, "cannot be set up");
      if (fresh) {
        outcome = run(db, kCreateTable);
        if (!outcome.ok()) return fail(outcome, "cannot create the store's table");
      }
    }

    if (Probe loaded = loadValues(); loaded.verdict != Verdict::Good) return loaded;

    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) return fail({rc, sqlite3_errmsg(db)}, "cannot prepare writes");

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // SQLite made these with the main file's mode, which is not 0600 when the
    // file is someone else's.
    for (const std::string& file : {path + "-wal", path + "-shm"}) ::chmod(file.c_str(), kFileMode);
    if (readOnly) log.line("store: " + path + " is read-only; this run's changes will not be saved");
    return {Verdict::Good, {}};
  }

  // Reads every value into memory: the store is small, and reads then cost a
  // hash lookup and cannot fail mid-game.
  Probe loadValues() {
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
        log.line("store: key " + quotedKey(key) + " in " + path + " holds " + describeValue(s, 1) +
                 ", not a 32-bit integer; it reads 0 until written");
        return;
      }
      values.emplace(std::move(key), static_cast<int32_t>(value));
    });
    if (!outcome.ok()) return fail(outcome, "cannot be read");
    if (badKeys > 0) {
      log.line("store: " + path + " has " + std::to_string(badKeys) + " row(s) whose key is not text; ignored");
    }
    return {Verdict::Good, {}};
  }

  void save(std::string_view key, int32_t value) {
    if (readOnly) return;  // said once at open
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value);
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);  // the key's bytes are not ours to keep pointing at
    if (rc == SQLITE_DONE) {
      if (failedWrites > 0) {
        log.line("store: saving to " + path + " works again (" + std::to_string(failedWrites) +
                 " write(s) were kept in memory only)");
        failedWrites = 0;
      }
      return;
    }
    const std::string message = sqlite3_errmsg(db);
    // An autocommit statement rolls itself back; make sure no transaction stays
    // open to swallow the next writes.
    if (!sqlite3_get_autocommit(db)) run(db, "ROLLBACK");
    if (failedWrites++ == 0) {
      log.line("store: cannot save " + quotedKey(key) + " to " + path + " (" + message +
               "); this run's changes are kept in memory until saving works again");
    }
  }

  std::string path;
  Log& log;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  Values values;
  bool readOnly = false;
  int failedWrites = 0;
};

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, Log& log) {
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
      log.line("store: cannot create the folder " + file.parent_path().string() + " for " + path + ": " +
               error.message());
      return nullptr;
    }
  }
  // A second round only after the damaged file was moved aside.
  for (int round = 0; round < 2; ++round) {
    if (std::string error = prepareFile(path, log); !error.empty()) {
      log.line("store: cannot use " + path + ": " + error);
      return nullptr;
    }
    const bool hadWal = exists(path + "-wal");
    const bool hadShm = exists(path + "-shm");
    auto impl = std::make_unique<Impl>(path, log);
    Impl::Probe probe = impl->connect();
    if (probe.verdict == Impl::Verdict::Good) return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
    impl.reset();  // close the file before renaming it
    // Reading a file whose header asks for WAL makes SQLite create empty -wal
    // and -shm files; those are ours, not part of what was found.
    if (!hadWal) ::unlink((path + "-wal").c_str());
    if (!hadShm) ::unlink((path + "-shm").c_str());
    if (probe.verdict == Impl::Verdict::Unusable) {
      // SQLite's own words for a folder it cannot add its -wal/-shm files to
      // ("attempt to write a readonly database") do not point at the folder.
      const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
      const bool folderReadOnly = ::access(folder.c_str(), W_OK) != 0;
      log.line("store: cannot use " + path + ": " + probe.reason +
               (folderReadOnly ? "; its folder " + folder + " is read-only" : ""));
      return nullptr;
    }
    if (round > 0) {
      log.line("store: the fresh store at " + path + " fails its own checks (" + probe.reason + ")");
      return nullptr;
    }
    if (!moveAside(path, probe.reason, log)) return nullptr;
  }
  return nullptr;
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqliteStore::~SqliteStore() = default;

int32_t SqliteStore::read(std::string_view key) {
  auto found = impl_->values.find(key);
  return found == impl_->values.end() ? 0 : found->second;
}

void SqliteStore::write(std::string_view key, int32_t value) {
  // Memory first: a write the disk refuses still counts for the rest of the run.
  auto found = impl_->values.find(key);
  if (found == impl_->values.end()) {
    impl_->values.emplace(std::string(key), value);
  } else {
    found->second = value;
  }
  impl_->save(key, value);
}

}  // namespace eng
