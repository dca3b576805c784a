/*
 * Checks that integer values kept under string keys survive everything the tests can do to the
 * SQLite file holding them: a killed writer, damage, a full disk, locks, deletion, links and odd
 * paths. Each test works in a temporary folder of its own, opens a store on one path there,
 * disturbs the file or the VFS, then looks at three things: the values read back, the lines in the
 * log, and the files left on disk. Most of the tests open the store in an inner block, so that its
 * destructor runs before the file is opened again. The log is drained with take() between steps,
 * so each expectation sees only the lines logged since the last drain.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/FailingVfs.h"
#include "tests/engine/store/Holder.h"

namespace {

namespace fs = std::filesystem;
using eng::Log;
using eng::MemoryStore;
using eng::SqliteStore;
using eng::Store;

// Keys that would break a store that spliced them into its SQL, plus values at
// both ends of the range.
const std::vector<std::pair<std::string, int32_t>> kSamples = {
    {"score", 42},
    {"min", INT32_MIN},
    {"max", INT32_MAX},
    {"minus one", -1},
    {"it's", 7},
    {"'); DROP TABLE entries; --", 8},
    {"\"quoted\" ?1 :name @x $y", 9},
    {"", 10},
    {"level.3.stars", 3},
    {"ключ", 11},
};

// Gives each test an empty folder, a store path inside it and a log, with helpers that make,
// damage and compare database files. GoogleTest builds a new fixture for every test, so nothing
// carries over from one to the next.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and `pattern`
    // holds the real folder name afterwards.
    std::string pattern = (fs::path(::testing::TempDir()) / "store-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The "save" folder is not made here: a store opened on this path has to create it, and a test
    // that puts a file there first must create it too.
    path_ = (dir_ / "save" / "progress.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file that cannot be opened reads as an empty string. The test with a holding process depends
  // on that when it appends the bytes of a -wal file, which may not exist.
  static std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void putBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Lists the damaged stores set aside next to the store. Names ending in -wal and -shm are passed
  // over, so a database counts once even if its companions were kept with it. The store's folder
  // must exist, since directory_iterator throws otherwise.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("progress.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        out.push_back(entry.path());
      }
    }
    return out;
  }
  // Runs SQL on a database file directly, the way another program would.
  static void runSql(const std::string& file, const std::string& sql) {
    // ASSERT_EQ returns from this function only, so after a failed open the calling test is marked
    // as failed but carries on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // `error` is still null when the SQL succeeded, and sqlite3_free does nothing with null.
    sqlite3_free(error);
    sqlite3_close(db);
  }
  // The bytes of a database made by `sql`, in a single file (rollback journal),
  // optionally with the root page of one table or index overwritten by noise.
  std::string databaseBytes(const std::string& sql, const std::string& garbleRootOf = "") {
    // The scratch file must be gone again at the end, because the next call runs its CREATE TABLE
    // on the same name and would fail on a table that is already there.
    const std::string scratch = (dir_ / "scratch.db").string();
    runSql(scratch, sql);
    std::string bytes = bytesOf(scratch);
    if (!garbleRootOf.empty()) {
      sqlite3* db = nullptr;
      sqlite3_stmt* stmt = nullptr;
      EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
      // sqlite_schema lists the page where the tree of each table and index starts. This finds the
      // one page to spoil while the rest of the file stays valid.
      EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &stmt, nullptr),
                SQLITE_OK);
      sqlite3_bind_text(stmt, 1, garbleRootOf.c_str(), -1, SQLITE_TRANSIENT);
      EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
      const std::size_t page = static_cast<std::size_t>(sqlite3_column_int(stmt, 0));
      // The statement has to be finalized first: sqlite3_close refuses to close a connection that
      // still has one.
      sqlite3_finalize(stmt);
      sqlite3_close(db);
      constexpr std::size_t kPageSize = 4096;
      std::mt19937 random(static_cast<unsigned>(page));
      // SQLite numbers pages from 1, so root page 3 covers bytes 8192 to 12287. The generator is
      // seeded with the page number, which makes the noise the same on every run.
      for (std::size_t i = (page - 1) * kPageSize; i < page * kPageSize && i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(random());
      }
    }
    fs::remove(scratch);
    return bytes;
  }
  // The bytes of a real store holding enough keys to span many pages.
  std::string realStoreBytes() {
    const std::string scratch = (dir_ / "real" / "store.db").string();
    {
      // The block closes the store before its bytes are read. While it is open, recent writes may
      // sit in the -wal file, and the main file alone would lack them.
      auto store = SqliteStore::open(scratch, log_);
      for (int i = 0; i < 2000; ++i) store->write("question." + std::to_string(i) + ".answered", i);
    }
    std::string bytes = bytesOf(scratch);
    fs::remove_all(dir_ / "real");
    return bytes;
  }
  // True if one single line contains all the parts. Parts spread over two lines do not count, so a
  // test can tie a key and a path to the same message. With no lines at all the answer is false.
  bool logged(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
    for (const auto& line : lines) {
      bool all = true;
      for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  fs::path dir_;
  std::string path_;
  Log log_{false};
};

void writeSamples(Store& store) {
  for (const auto& [key, value] : kSamples) store.write(key, value);
}

// Expects the exact sample values, and 0 for a key that was never written, which is what a store
// answers when it has no value.
void expectSamples(Store& store) {
  for (const auto& [key, value] : kSamples) EXPECT_EQ(store.read(key), value) << "key " << key;
  EXPECT_EQ(store.read("never written"), 0);
}

TEST_F(StoreTest, MemoryStoreReadsBackWhatWasWritten) {
  MemoryStore store;
  EXPECT_EQ(store.read("score"), 0);
  // Overwritten by the samples, which hold 42 for the same key, so this also checks that a second
  // write replaces the first.
  store.write("score", 1);
  writeSamples(store);
  expectSamples(store);
  // A copy shares its values with the original: the 5 written through `copy` is then read through
  // `store`.
  MemoryStore copy = store;
  copy.write("score", 5);
  EXPECT_EQ(store.read("score"), 5);
}

TEST_F(StoreTest, SqliteStoreReadsBackWhatWasWrittenAcrossReopening) {
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->read("score"), 0);
    store->write("score", 1);  // replaced below
    writeSamples(*store);
    expectSamples(*store);
  }
  auto reopened = SqliteStore::open(path_, log_);
  ASSERT_NE(reopened, nullptr);
  expectSamples(*reopened);
  EXPECT_TRUE(asideFiles().empty());
  // An undamaged store opens, saves and reopens without logging a line.
  EXPECT_EQ(log_.take(), std::vector<std::string>{});
}

// A child process writes without pause and reports each finished round through a pipe. The parent
// kills it in the middle of its work and then expects each reported value in the file. SIGKILL
// leaves the child no chance to close the store, so whatever survives was already handed over when
// write() returned.
TEST_F(StoreTest, SqliteStoreKeepsEveryAcknowledgedWriteWhenKilled) {
  constexpr int kKillAfter = 300;
  int acks[2];
  ASSERT_EQ(::pipe(acks), 0);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::close(acks[0]);
    // The child uses its own log, since after fork() the parent cannot see anything the child adds
    // to the fixture's log.
    Log quiet(false);
    auto store = SqliteStore::open(path_, quiet);
    for (int i = 0; store && i < 1000000; ++i) {
      store->write("k" + std::to_string(i), i * 3);
      store->write("last", i);
      // The number is sent only after both writes have returned, so a number in the pipe means
      // that "k<i>" and "last" count as saved.
      if (::write(acks[1], &i, sizeof i) != sizeof i) break;
    }
    ::_exit(store ? 0 : 1);
  }
  ::close(acks[1]);
  // Reads 300 numbers, 0 to 299, so `acknowledged` ends at 299. The parent closed its own writing
  // end above; without that, read() would block forever instead of returning 0 if the child ended
  // early.
  int acknowledged = -1;
  for (int i = 0, got = 0; got < kKillAfter && ::read(acks[0], &i, sizeof i) == sizeof i; ++got) acknowledged = i;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(acks[0]);
  // A child that could not open its store leaves through _exit(1) and was not ended by a signal,
  // so this tells a failed start from a lost write.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
  ASSERT_EQ(acknowledged, kKillAfter - 1);

  auto store = SqliteStore::open(path_, log_);
  ASSERT_NE(store, nullptr);
  // The last key checked is "k299", which must read 299 * 3 = 897.
  for (int i = 0; i <= acknowledged; ++i) ASSERT_EQ(store->read("k" + std::to_string(i)), i * 3) << "k" << i;
  // The child may have finished more rounds between the last number read and the signal, so "last"
  // can be higher than 299 but not lower.
  EXPECT_GE(store->read("last"), acknowledged);
  EXPECT_TRUE(asideFiles().empty());
}

// Puts each kind of unusable file in the store's place and expects the same outcome: an empty,
// working store, one log line naming the new home of the old file, and that file kept byte for
// byte.
TEST_F(StoreTest, SqliteStoreMovesDamagedFileAsideAndStartsFresh) {
  const std::string real = realStoreBytes();
  std::string garbledPage = real;
  std::mt19937 random(7);
  // Bytes 4096 to 8191 are the second page at a page size of 4096. The first page, with the
  // database header, stays intact, so the file still looks like SQLite at its start.
  for (std::size_t i = 4096; i < 8192 && i < garbledPage.size(); ++i) garbledPage[i] = static_cast<char>(random());
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"random bytes", noise},
      {"a text file", "score=42\n"},
      {"truncated store", real.substr(0, real.size() / 2)},
      {"store with a garbled page", garbledPage},
      {"database of another program",
       databaseBytes("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('score', 5);")},
      {"our table with another shape", databaseBytes("CREATE TABLE entries(key TEXT, value INTEGER, extra BLOB); "
                                                     "INSERT INTO entries VALUES('score', 5, x'00');")},
      // Reading the table never touches the index: only the integrity check sees it.
      {"store with a garbled index",
       databaseBytes("PRAGMA page_size = 4096;"
                     "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO entries SELECT 'question.' || i, i FROM n;"
                     "CREATE INDEX by_value ON entries(value);",
                     "by_value")},
      {"our table keyed by number",
       databaseBytes("CREATE TABLE entries(id INTEGER PRIMARY KEY, value INTEGER); INSERT INTO entries VALUES(1, 5);")},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(fs::path(path_).parent_path());
    std::vector<std::string> lines;
    // Twice: the second damage must not overwrite the first copy.
    for (int round = 1; round <= 2; ++round) {
      putBytes(path_, bytes);
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->read("score"), 0);
      // Round 1 leaves 1 and round 2 leaves 2. The reopening below must read 2, which shows that
      // the fresh store of the second round was saved.
      store->write("score", round);
      EXPECT_EQ(store->read("score"), round);

      const std::vector<std::string> roundLines = log_.take();
      ASSERT_EQ(roundLines.size(), 1u);
      EXPECT_TRUE(logged(roundLines, {path_ + " "})) << roundLines.front();
      lines.push_back(roundLines.front());
    }
    const std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    for (const auto& file : aside) {
      EXPECT_EQ(bytesOf(file), bytes) << file;
      // The paths in the two lines must be the names actually found on disk, so a player can find
      // the old file from the log.
      EXPECT_TRUE(logged(lines, {file.string()})) << file;
    }
    auto reopened = SqliteStore::open(path_, log_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read("score"), 2);
    // Opening the healthy store again must not set anything aside: the count stays at the two
    // copies from the rounds.
    EXPECT_EQ(asideFiles().size(), 2u);
    EXPECT_EQ(log_.take(), std::vector<std::string>{});
  }
}

TEST_F(StoreTest, SqliteStoreReadsZeroForAValueThatIsNotA32BitInteger) {
  // SQLite creates a missing file but not a missing folder.
  fs::create_directories(fs::path(path_).parent_path());
  // INTEGER in a column is a preference in SQLite, not a check: 'seven' stays text and 1.5 stays a
  // real. 5000000000 is a proper integer but lies above INT32_MAX, 2147483647. All three are rows
  // that the table accepts and an int32_t cannot hold.
  runSql(path_,
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
         "INSERT INTO entries VALUES('good', 7), ('text', 'seven'), ('big', 5000000000), ('real', 1.5);");
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->read("good"), 7);
    EXPECT_EQ(store->read("text"), 0);
    EXPECT_EQ(store->read("big"), 0);
    EXPECT_EQ(store->read("real"), 0);
    const std::vector<std::string> lines = log_.take();
    EXPECT_EQ(lines.size(), 3u);
    for (const char* key : {"\"text\"", "\"big\"", "\"real\""}) EXPECT_TRUE(logged(lines, {key, path_})) << key;
    EXPECT_TRUE(store->damaged("text"));
    EXPECT_FALSE(store->damaged("good"));
    // A missing key also reads 0, but it is not damage. damaged() is what tells the two zeros
    // apart.
    EXPECT_FALSE(store->damaged("never written"));

    store->write("good", 8);  // repairs nothing: no copy yet
    EXPECT_TRUE(asideFiles().empty());
    store->write("text", 3);
    EXPECT_FALSE(store->damaged("text"));
    EXPECT_TRUE(store->damaged("big"));
    // The file as it was before the repair, damaged values and all, is kept.
    const std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(logged(log_.take(), {"kept a copy", aside[0].string()}));
    auto copy = SqliteStore::open(aside[0].string(), log_);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->damaged("text"));
    // The copy is made at the first repair, not at opening: it already has the 8 written to "good"
    // just before, while "text" still has its bad value.
    EXPECT_EQ(copy->read("good"), 8);
    // Drops the lines about the bad values in the copy, which was opened with the same log.
    log_.take();
    store->write("big", 4);  // one copy covers every repair of the run
    EXPECT_EQ(asideFiles().size(), 1u);
  }
  auto reopened = SqliteStore::open(path_, log_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->read("text"), 3);
  EXPECT_EQ(reopened->read("big"), 4);
  EXPECT_EQ(reopened->read("good"), 8);
  // Nothing reads "real" from this store, so the line comes from opening it.
  EXPECT_EQ(log_.take().size(), 1u);  // real is still damaged
}

// With a umask of 0 nothing is masked off, so the modes seen are those the store itself asks for.
// The second half loosens the file to 0644 and expects opening to set it back to 0600.
TEST_F(StoreTest, SqliteStoreFilesAreReadableByTheirUserOnly) {
  auto modeOf = [](const std::string& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 0777;
  };
  const mode_t previous = ::umask(0);  // the most permissive the player could have
  {
    auto store = SqliteStore::open(path_, log_);  // also creates the missing folder
    ASSERT_NE(store, nullptr);
    store->write("score", 1);
    // Checked while the store is open, because SQLite removes the -wal and -shm files when the
    // last connection closes cleanly.
    for (const std::string& file : {path_, path_ + "-wal", path_ + "-shm"}) EXPECT_EQ(modeOf(file), 0600u) << file;
  }
  ::chmod(path_.c_str(), 0644);
  auto reopened = SqliteStore::open(path_, log_);
  ::umask(previous);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(modeOf(path_), 0600u);
  EXPECT_EQ(reopened->read("score"), 1);
}

// Here open() has to answer null and name the path in the log: a regular file stands where the
// folder should be, or a folder stands where the file should be. Neither may be moved or replaced.
TEST_F(StoreTest, SqliteStoreOpenReturnsNullWhenNoStoreCanBeMade) {
  putBytes(dir_ / "a file", "not a folder");
  fs::create_directories(dir_ / "a folder");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"folder is a file", (dir_ / "a file" / "progress.db").string()},
      {"store is a folder", (dir_ / "a folder").string()},
  };
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SqliteStore::open(path, log_), nullptr);
    EXPECT_TRUE(logged(log_.take(), {path}));
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "a folder"));  // not taken for a damaged store
  EXPECT_TRUE(fs::is_regular_file(dir_ / "a file"));
}

// --- Writes that fail: nothing is lost once saving works again.

// What keeps the store from writing for a while, and how it ends.
struct Obstacle {
  const char* name;
  // Both functions return void, which lets the lambdas use ASSERT_EQ: that macro returns from the
  // enclosing function without a value.
  std::function<void(FailingVfs&, const std::string& path)> begin;
  std::function<void(FailingVfs&)> end;
};

std::vector<Obstacle> obstacles() {
  // Static because the lambdas run after this function has returned, and `begin` and `end` must
  // share one connection.
  static sqlite3* other = nullptr;  // another program's connection, holding the write lock
  return {
      {"disk full", [](FailingVfs& vfs, const std::string&) { vfs.diskFull = true; },
       [](FailingVfs& vfs) { vfs.diskFull = false; }},
      {"the write lock refused", [](FailingVfs& vfs, const std::string&) { vfs.locked = true; },
       [](FailingVfs& vfs) { vfs.locked = false; }},
      {"locked by another program",
       [](FailingVfs&, const std::string& path) {
         ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
         // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and holds it
         // until the COMMIT in `end`.
         ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [](FailingVfs&) {
         ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(other);
         other = nullptr;
       }},
  };
}

TEST_F(StoreTest, SqliteStoreSavesEveryFailedWriteOnceSavingWorksAgain) {
  for (const Obstacle& obstacle : obstacles()) {
    SCOPED_TRACE(obstacle.name);
    fs::remove_all(fs::path(path_).parent_path());
    // Declared outside the block, so it outlives the store, whose destructor may still write.
    FailingVfs vfs;
    {
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      store->write("before", 1);
      EXPECT_TRUE(store->saving());

      obstacle.begin(vfs, path_);
      for (int i = 0; i < 40; ++i) store->write("k" + std::to_string(i), i);
      store->write("k0", 100);  // a key written twice meanwhile keeps its last value
      EXPECT_FALSE(store->saving());
      // Values that could not be saved must still be read back in the same run, so the player sees
      // no difference while saving fails.
      EXPECT_EQ(store->read("k0"), 100);
      EXPECT_EQ(store->read("k39"), 39);
      std::vector<std::string> lines = log_.take();
      EXPECT_EQ(lines.size(), 1u);  // once for the run of failures
      EXPECT_TRUE(logged(lines, {"\"k0\"", path_}));

      obstacle.end(vfs);
      // This write is the first call after the obstacle is gone, and it has to carry the waiting
      // values to the file along with its own.
      store->write("after", 7);
      EXPECT_TRUE(store->saving());
      lines = log_.take();
      EXPECT_TRUE(logged(lines, {path_, "works again", "41"})) << (lines.empty() ? "" : lines.front());
    }
    auto reopened = SqliteStore::open(path_, log_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read("before"), 1);
    EXPECT_EQ(reopened->read("k0"), 100);
    for (int i = 1; i < 40; ++i) EXPECT_EQ(reopened->read("k" + std::to_string(i)), i) << i;
    EXPECT_EQ(reopened->read("after"), 7);
    EXPECT_EQ(log_.take(), std::vector<std::string>{});
  }
}

// Covers the destructor as the last chance to save. In the first block the disk has room again by
// then, so 302 reaches the file. In the second it is still full, and the log must list the lost
// values instead.
TEST_F(StoreTest, SqliteStoreSavesWhatIsLeftWhenItClosesOrSaysWhatIsLost) {
  FailingVfs vfs;
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    vfs.diskFull = true;
    store->write("altin", 302);
    vfs.diskFull = false;  // space again, but no write comes before the end
  }
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->read("altin"), 302);
    log_.take();
    vfs.diskFull = true;
    store->write("altin", 304);
    store->write("skor1", 12);
    store->write("altin", 306);
  }
  const std::vector<std::string> lines = log_.take();
  ASSERT_FALSE(lines.empty());
  // Only the last value of each key is listed: "altin" appears as 306, not 304. It must be the
  // final line, because it is logged when the store closes.
  EXPECT_TRUE(logged({lines.back()}, {path_, "lost", "\"altin\" = 306", "\"skor1\" = 12"})) << lines.back();
  vfs.diskFull = false;
  auto reopened = SqliteStore::open(path_, log_);
  ASSERT_NE(reopened, nullptr);
  // The failed writes leave the last saved value in place, so the file still gives 302 and not 0.
  EXPECT_EQ(reopened->read("altin"), 302);
}

// --- A file that can be read but not written: its progress shows.

TEST_F(StoreTest, SqliteStoreThatCannotWriteAtTheStartShowsTheSavedProgress) {
  struct Case {
    const char* name;
    std::function<void(FailingVfs&)> begin, end;
  };
  // Static so that the captureless `end` lambda can close the connection opened by `begin`.
  static sqlite3* holder = nullptr;
  const std::vector<Case> cases = {
      {"disk full", [](FailingVfs& vfs) { vfs.diskFull = true; }, [](FailingVfs& vfs) { vfs.diskFull = false; }},
      {"held in exclusive mode by another program",
       [this](FailingVfs&) {
         ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM entries;", nullptr,
                                nullptr, nullptr),
                   SQLITE_OK);
       },
       [](FailingVfs&) {
         sqlite3_close(holder);
         holder = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fs::path(path_).parent_path());
    {
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      writeSamples(*store);
    }
    // Opens the second phase with an empty log, so that "cannot be written" can only come from the
    // store opened below.
    log_.take();
    FailingVfs vfs;
    c.begin(vfs);
    {
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      expectSamples(*store);
      EXPECT_FALSE(store->saving());
      EXPECT_TRUE(logged(log_.take(), {path_, "cannot be written"}));
      // Kept in memory for now. The write of "later", after the obstacle ends, must bring this 50
      // to the file as well.
      store->write("score", 50);
      EXPECT_EQ(store->read("score"), 50);
      EXPECT_FALSE(store->saving());
      c.end(vfs);
      store->write("later", 51);
      EXPECT_TRUE(store->saving());
      EXPECT_TRUE(logged(log_.take(), {path_, "works again"}));
    }
    auto reopened = SqliteStore::open(path_, log_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read("score"), 50);
    EXPECT_EQ(reopened->read("later"), 51);
    // A value from before the obstacle that was not written again: saving the waiting values must
    // leave the other rows alone.
    EXPECT_EQ(reopened->read("max"), INT32_MAX);
    EXPECT_TRUE(asideFiles().empty());
  }
}

// Another process holds the store in exclusive mode with its latest change
// still in the WAL: the file cannot be read consistently now. It is never
// taken for damage: the store tries again for a while and reads it once it
// is let go, or gives up with a message, leaving the file as it was.
TEST_F(StoreTest, SqliteStoreHeldByAnotherProcessIsNeverTakenForDamage) {
  for (const bool letGo : {false, true}) {
    SCOPED_TRACE(letGo ? "let go while the store tries again" : "held for longer than the store tries");
    fs::remove_all(fs::path(path_).parent_path());
    {
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      store->write("altin", 500);
      store->write("dil", 2);
    }
    log_.take();
    // Starts after the first store has closed, since the holder needs the file to itself. Its
    // process is forked before the watcher thread exists.
    Holder holder(path_);
    ASSERT_TRUE(holder.holding());
    // The holder's 777 is still in the -wal file, so both files together make up the state that
    // must not change.
    const std::string before = bytesOf(path_) + bytesOf(path_ + "-wal");
    // Lets go once the store has said it tries again (no clock involved).
    std::thread watcher;
    std::vector<std::string> said;
    if (letGo) {
      // open() blocks while it tries again, so another thread has to read the log and let the file
      // go. It drains the log into `said`, which keeps the lines for the checks below.
      watcher = std::thread([&] {
        while (!logged(said, {path_, "trying again"})) {
          for (auto& line : log_.take()) said.push_back(line);
          std::this_thread::yield();
        }
        holder.release();
      });
    }
    std::string notReadable;
    auto store = SqliteStore::open(path_, log_, &notReadable);
    // The join must come before `said` is used here, because the watcher fills it without a lock.
    if (letGo) watcher.join();
    for (auto& line : log_.take()) said.push_back(line);
    EXPECT_TRUE(asideFiles().empty()) << "moved aside";
    EXPECT_FALSE(logged(said, {"damaged"}));
    if (letGo) {
      ASSERT_NE(store, nullptr);
      // Reading 500 would mean that the main file was read without the holder's change in the WAL.
      EXPECT_EQ(store->read("altin"), 777) << "the holder's last change was not read";
      EXPECT_EQ(store->read("dil"), 2);
      EXPECT_TRUE(notReadable.empty());
      continue;
    }
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(notReadable.find(path_), std::string::npos) << notReadable;
    EXPECT_NE(notReadable.find("cannot be read now"), std::string::npos) << notReadable;
    EXPECT_TRUE(logged(said, {path_, "trying again"}));
    EXPECT_EQ(bytesOf(path_) + bytesOf(path_ + "-wal"), before) << "the held file was touched";
    // Waits for the holding process to end, so its locks are gone when the store is opened again.
    // The destructor's later call to release() then does nothing.
    holder.release();
    auto reopened = SqliteStore::open(path_, log_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read("altin"), 777);
  }
}

// Another program writes the file over while the store checks it (a copy,
// a sync): what the check saw is no damage. The store tries again and reads
// the file once it is whole.
TEST_F(StoreTest, SqliteStoreCaughtHalfwayThroughACopyIsNotTakenForDamage) {
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    store->write("altin", 500);
  }
  // Read after the store has closed, so these bytes are the complete database in one file.
  const std::string whole = bytesOf(path_);
  FailingVfs vfs;
  // The copy has written its first bytes when the store starts reading, and
  // is done before it looks again.
  vfs.onRead = [&] {
    ASSERT_EQ(::truncate(path_.c_str(), 100), 0);
    // Set from inside the read hook, so the file is put back only by an open that follows the cut,
    // never by one before it.
    vfs.onOpen = [&] { putBytes(path_, whole); };
  };
  auto store = SqliteStore::open(path_, log_);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->read("altin"), 500);
  EXPECT_TRUE(asideFiles().empty());
  const auto lines = log_.take();
  EXPECT_TRUE(logged(lines, {path_, "changed while it was read", "trying again"})) << (lines.empty() ? "" : lines[0]);
}

TEST_F(StoreTest, SqliteStoreInAReadOnlyFolderShowsTheSavedProgress) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder: run as another user to see this";
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    writeSamples(*store);
  }
  const fs::path folder = fs::path(path_).parent_path();
  // Mode 0500 lets the owner list the folder and read its files but not create any, so SQLite
  // cannot make the -wal and -shm files. The mode is restored below, or TearDown could not delete
  // the folder's contents.
  ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    expectSamples(*store);
    EXPECT_FALSE(store->saving());
    store->write("score", 50);
    EXPECT_EQ(store->read("score"), 50);
  }
  ::chmod(folder.c_str(), 0700);
  // The store closed while the folder was still read-only, so the 50 could not be saved and must
  // be reported as lost.
  EXPECT_TRUE(logged(log_.take(), {"lost", "\"score\" = 50"}));
}

// There is no earlier file to show here, yet open() must return a usable store. The write made
// once there is room has to save "altin" too, although that one came while the disk was full.
TEST_F(StoreTest, SqliteStoreOnAFullDiskAtTheFirstStartSavesOnceThereIsRoom) {
  FailingVfs vfs;
  vfs.diskFull = true;
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->saving());
    store->write("altin", 100);
    vfs.diskFull = false;
    store->write("dil", 2);
    EXPECT_TRUE(store->saving());
  }
  auto reopened = SqliteStore::open(path_, log_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->read("altin"), 100);
  EXPECT_EQ(reopened->read("dil"), 2);
}

// --- The store file deleted or replaced while the game runs.

TEST_F(StoreTest, SqliteStoreWritesEverythingAgainWhenItsFileGoes) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases = {
      {"the file deleted", [](const std::string& p) { fs::remove(p); }},
      {"the file and its -wal/-shm deleted",
       [](const std::string& p) {
         // fs::remove returns false for a name that does not exist and does not throw, so a
         // missing companion file is no problem.
         for (const char* s : {"", "-wal", "-shm"}) fs::remove(p + s);
       }},
      {"another file moved over it",
       [this](const std::string& p) {
         // Made inside the same temporary folder, so the rename stays on one file system and
         // replaces the store in a single step. Its 'score' of 99 would show up in expectSamples,
         // which wants 42, if the foreign file were kept.
         const std::string other = (dir_ / "other.db").string();
         runSql(other, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                       "INSERT INTO entries VALUES('theirs', 5), ('score', 99);");
         fs::rename(other, p);
       }},
  };
  for (const auto& [name, lose] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(fs::path(path_).parent_path());
    {
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      writeSamples(*store);
      // On POSIX systems an open file outlives its name: the store could go on writing to a file
      // that no path leads to. It has to notice that the path changed and write out all its
      // values, not just the next one.
      lose(path_);
      store->write("after", 3);
      EXPECT_TRUE(store->saving());
      EXPECT_TRUE(logged(log_.take(), {path_, "while the game ran"}));
    }
    auto reopened = SqliteStore::open(path_, log_);
    ASSERT_NE(reopened, nullptr);
    expectSamples(*reopened);
    EXPECT_EQ(reopened->read("after"), 3);
    EXPECT_TRUE(log_.take().empty());
  }
}

// --- Links and modes.

TEST_F(StoreTest, SqliteStoreNeverFollowsALink) {
  const fs::path folder = fs::path(path_).parent_path();
  const fs::path target = dir_ / "elsewhere" / "target";
  struct Case {
    std::string name;
    std::string linkName;    // which of the store's names is a link
    std::string target;      // "" for a dangling link
    bool storeHasValues;     // a real store sits under the other names
  };
  const std::vector<Case> cases = {
      {"store file linked to a file", path_, "some bytes of another file\n", false},
      {"store file linked to an empty file", path_, "", false},
      {"store file linked to nothing", path_, "(dangling)", false},
      {"-wal linked to a file", path_ + "-wal", "some bytes of another file\n", true},
      {"-shm linked to nothing", path_ + "-shm", "(dangling)", true},
  };
  const mode_t previous = ::umask(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::remove_all(target.parent_path());
    // Made for the dangling case as well: with its folder present, opening the link for creation
    // would succeed and leave a target file that the check below can find.
    fs::create_directories(target.parent_path());
    if (c.storeHasValues) {
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      store->write("score", 42);
    }
    // The text "(dangling)" marks a link to nothing. An empty string means a target that exists
    // and has no bytes.
    const bool dangling = c.target == "(dangling)";
    if (!dangling) {
      putBytes(target, c.target);
      // A mode other than the store's 0600, so a chmod that went through the link would show.
      ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    }
    fs::create_directories(folder);
    fs::create_symlink(target, c.linkName);
    log_.take();
    {
      auto store = SqliteStore::open(path_, log_);
      ASSERT_NE(store, nullptr);
      // With only -wal or -shm linked, the real database beneath is sound and must keep its 42.
      // With the store file linked there is no saved value, so 0 is right.
      EXPECT_EQ(store->read("score"), c.storeHasValues ? 42 : 0);
      store->write("score", 43);
      EXPECT_TRUE(logged(log_.take(), {c.linkName, "symbolic link", "moved it aside"}));
      for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st {};
        // lstat looks at the name itself. stat would follow a link and report its target as a
        // regular file.
        ASSERT_EQ(::lstat((path_ + suffix).c_str(), &st), 0) << suffix;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << suffix;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
      }
    }
    if (dangling) {
      // symlink_status does not follow links either, so this tests whether anything at all
      // appeared under the target's name.
      EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "the link's target was created";
    } else {
      EXPECT_EQ(bytesOf(target), c.target) << "the link's target was written";
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0644u) << "the link's target changed mode";
    }
    bool linkKeptAside = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
      linkKeptAside = linkKeptAside || (fs::is_symlink(entry.symlink_status()) &&
                                        entry.path().filename().string().find(".damaged-") != std::string::npos);
    }
    EXPECT_TRUE(linkKeptAside);
    auto reopened = SqliteStore::open(path_, log_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read("score"), 43);
  }
  ::umask(previous);
}

// A store file that belongs to someone else keeps its 0644, where the user's own file would be
// tightened to 0600. The -wal and -shm files still have to be 0600, although SQLite by itself
// gives them the mode of the database.
TEST_F(StoreTest, SqliteStoreLeavesTheModeOfAnotherOwnersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the store file to another user";
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    store->write("score", 1);
  }
  // Any owner other than the user running the test will do.
  ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  const mode_t previous = ::umask(0);
  {
    auto store = SqliteStore::open(path_, log_);
    ASSERT_NE(store, nullptr);
    store->write("score", 2);
    struct stat st {};
    for (const char* suffix : {"-wal", "-shm"}) {
      ASSERT_EQ(::stat((path_ + suffix).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix << ": made by the store";
    }
  }
  ::umask(previous);
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// --- The path is a path, never an SQLite URI.

TEST_F(StoreTest, SqliteStorePathIsNeverReadAsAUri) {
  const fs::path previous = fs::current_path();
  // The paths below start with "file:" and not with a slash, so as plain paths they are relative.
  // Moving into the temporary folder keeps the files they create there.
  fs::current_path(dir_);
  const std::string elsewhere = (dir_ / "u").string();
  // Read as URIs, the first and third would give databases in memory, lost at closing, and the
  // second would open other.db in the folder "u". Read as paths, "file:" is just the start of the
  // first name and the question mark an ordinary character.
  const std::vector<std::string> paths = {
      "file:" + elsewhere + "/d?mode=memory&a=/progress.sqlite",
      "file:" + elsewhere + "/other.db?a=",
      "file::memory:",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    {
      auto store = SqliteStore::open(path, log_);
      ASSERT_NE(store, nullptr);
      store->write("score", 9);
    }
    auto reopened = SqliteStore::open(path, log_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read("score"), 9) << "kept in memory, not in a file";
    struct stat st {};
    ASSERT_EQ(::lstat((dir_ / path).c_str(), &st), 0) << "not at the path given";
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // The folder "u" would exist only if the text after "file:" had been taken as an absolute path.
  EXPECT_FALSE(fs::exists(elsewhere));
  // Leaves the temporary folder before TearDown deletes it, so later tests do not run in a folder
  // that is gone.
  fs::current_path(previous);
}
}  // namespace
