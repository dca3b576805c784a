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
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"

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

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "store-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "save" / "progress.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void putBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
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
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  // The bytes of a database made by `sql`, in a single file (rollback journal),
  // optionally with the root page of one table or index overwritten by noise.
  std::string databaseBytes(const std::string& sql, const std::string& garbleRootOf = "") {
    const std::string scratch = (dir_ / "scratch.db").string();
    runSql(scratch, sql);
    std::string bytes = bytesOf(scratch);
    if (!garbleRootOf.empty()) {
      sqlite3* db = nullptr;
      sqlite3_stmt* stmt = nullptr;
      EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &stmt, nullptr),
                SQLITE_OK);
      sqlite3_bind_text(stmt, 1, garbleRootOf.c_str(), -1, SQLITE_TRANSIENT);
      EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
      const std::size_t page = static_cast<std::size_t>(sqlite3_column_int(stmt, 0));
      sqlite3_finalize(stmt);
      sqlite3_close(db);
      constexpr std::size_t kPageSize = 4096;
      std::mt19937 random(static_cast<unsigned>(page));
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
      auto store = SqliteStore::open(scratch, log_);
      for (int i = 0; i < 2000; ++i) store->write("question." + std::to_string(i) + ".answered", i);
    }
    std::string bytes = bytesOf(scratch);
    fs::remove_all(dir_ / "real");
    return bytes;
  }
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

void expectSamples(Store& store) {
  for (const auto& [key, value] : kSamples) EXPECT_EQ(store.read(key), value) << "key " << key;
  EXPECT_EQ(store.read("never written"), 0);
}

TEST_F(StoreTest, MemoryStoreReadsBackWhatWasWritten) {
  MemoryStore store;
  EXPECT_EQ(store.read("score"), 0);
  store.write("score", 1);
  writeSamples(store);
  expectSamples(store);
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
  EXPECT_EQ(log_.take(), std::vector<std::string>{});
}

TEST_F(StoreTest, SqliteStoreKeepsEveryAcknowledgedWriteWhenKilled) {
  constexpr int kKillAfter = 300;
  int acks[2];
  ASSERT_EQ(::pipe(acks), 0);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::close(acks[0]);
    Log quiet(false);
    auto store = SqliteStore::open(path_, quiet);
    for (int i = 0; store && i < 1000000; ++i) {
      store->write("k" + std::to_string(i), i * 3);
      store->write("last", i);
      if (::write(acks[1], &i, sizeof i) != sizeof i) break;
    }
    ::_exit(store ? 0 : 1);
  }
  ::close(acks[1]);
  int acknowledged = -1;
  for (int i = 0, got = 0; got < kKillAfter && ::read(acks[0], &i, sizeof i) == sizeof i; ++got) acknowledged = i;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(acks[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
  ASSERT_EQ(acknowledged, kKillAfter - 1);

  auto store = SqliteStore::open(path_, log_);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i <= acknowledged; ++i) ASSERT_EQ(store->read("k" + std::to_string(i)), i * 3) << "k" << i;
  EXPECT_GE(store->read("last"), acknowledged);
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(StoreTest, SqliteStoreMovesDamagedFileAsideAndStartsFresh) {
  const std::string real = realStoreBytes();
  std::string garbledPage = real;
  std::mt19937 random(7);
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
      EXPECT_TRUE(logged(lines, {file.string()})) << file;
    }
    auto reopened = SqliteStore::open(path_, log_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read("score"), 2);
    EXPECT_EQ(asideFiles().size(), 2u);
    EXPECT_EQ(log_.take(), std::vector<std::string>{});
  }
}

TEST_F(StoreTest, SqliteStoreReadsZeroForAValueThatIsNotA32BitInteger) {
  fs::create_directories(fs::path(path_).parent_path());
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
    store->write("text", 3);
  }
  auto reopened = SqliteStore::open(path_, log_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->read("text"), 3);
  EXPECT_EQ(reopened->read("good"), 7);
  EXPECT_EQ(log_.take().size(), 2u);  // big and real are still damaged, text was repaired
  EXPECT_TRUE(asideFiles().empty());
}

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
    for (const std::string& file : {path_, path_ + "-wal", path_ + "-shm"}) EXPECT_EQ(modeOf(file), 0600u) << file;
  }
  ::chmod(path_.c_str(), 0644);
  auto reopened = SqliteStore::open(path_, log_);
  ::umask(previous);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(modeOf(path_), 0600u);
  EXPECT_EQ(reopened->read("score"), 1);
}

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

TEST_F(StoreTest, SqliteStoreKeepsAFailedWriteInMemory) {
  auto store = SqliteStore::open(path_, log_);
  ASSERT_NE(store, nullptr);
  store->write("before", 1);

  // Another program holds the write lock, so the store cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->write("locked", 5);
  store->write("locked", 6);
  EXPECT_EQ(store->read("locked"), 6);
  std::vector<std::string> lines = log_.take();
  EXPECT_EQ(lines.size(), 1u);  // once for the run of failures
  EXPECT_TRUE(logged(lines, {"\"locked\"", path_}));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  store->write("after", 7);
  lines = log_.take();
  EXPECT_TRUE(logged(lines, {path_, "2"})) << (lines.empty() ? "" : lines.front());

  store.reset();
  auto reopened = SqliteStore::open(path_, log_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->read("before"), 1);
  EXPECT_EQ(reopened->read("locked"), 0);
  EXPECT_EQ(reopened->read("after"), 7);
}

}  // namespace
