// The whole game started by the driver on a damaged store: it starts, says in
// its log what it found, keeps a file it could not read aside (byte for byte)
// and starts afresh; a file it can read but not write keeps its values; and
// values out of the keys' ranges lead to the behaviour the game defines for
// them, never to a crash or to lost gold and scores.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/stress/DriverProcess.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t>;

constexpr uid_t kNobody = 65534;

// A store the game made, with these values, left in a single file (no WAL
// beside it) so that the tests can damage or copy its bytes.
void makeStore(const fs::path& file, const Values& values) {
  {
    // The inner block closes the store before SQLite opens the file again: a change from WAL to
    // DELETE is refused while another connection is open.
    eng::Log log(false);
    auto store = eng::SqliteStore::open(file.string(), log);
    ASSERT_TRUE(store);
    for (auto& [k, v] : values) store->write(k, v);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Leaving WAL mode writes the log's pages back into the main file and removes the log. Otherwise
  // the values could sit in the -wal file and damage to the main file would miss them.
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
}

// Runs raw SQL on the file, which sqlite3_open creates when it is not there; that is how the
// foreign databases below come about. It returns void because ASSERT_ macros need that, and such a
// failure ends only this helper, not the calling test.
void sql(const fs::path& file, const char* statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Asks the running game one command at a time.
class Session {
 public:
  Session(const fs::path& dir, int uid = -1)
      : game_({dir.string(), 7, (dir / "stderr.txt").string(), uid}) {}

  // The reply's lines, the status line last.
  std::vector<std::string> ask(const std::string& command) {
    // Replies are matched by count: out_ keeps the whole output, and a reply has come once it
    // holds one complete block more than before. A block still without its status line is not
    // counted, so a half-read reply is not returned.
    const std::size_t had = driverReplies(out_).size();
    EXPECT_TRUE(game_.send(command + "\n")) << command;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // read() waits at most 50 ms a time and returns false at the end of the output, so a game that
    // has died ends the wait at once instead of after 30 s.
    while (driverReplies(out_).size() == had && std::chrono::steady_clock::now() < end)
      if (!game_.read(out_, 50)) break;
    auto replies = driverReplies(out_);
    if (replies.size() == had) {
      ADD_FAILURE() << "no reply to \"" << command << "\"";
      // A made-up status line keeps the result non-empty, since must() calls back() on it.
      return {"error: no reply"};
    }
    return replies.back();
  }
  // Runs a command that must succeed; returns its result lines.
  std::vector<std::string> must(const std::string& command) {
    auto reply = ask(command);
    EXPECT_EQ(reply.back(), "ok") << command;
    reply.pop_back();
    return reply;
  }
  std::string scene() {
    auto r = must("scene");
    return r.empty() ? "" : r[0];
  }
  Values store() {
    Values v;
    for (auto& line : must("store")) {
      auto eq = line.find('=');
      if (eq != std::string::npos) v[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
    }
    return v;
  }
  std::vector<std::string> log() { return must("log"); }
  // The false argument makes parse return a discarded value on bad input instead of throwing; a
  // comparison with the expected number then fails.
  nlohmann::json field(const std::string& target) {
    auto r = must("field " + target);
    return r.empty() ? nlohmann::json() : nlohmann::json::parse(r[0], nullptr, false);
  }
  nlohmann::json object(const std::string& path) {
    for (auto& line : must("dump")) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("path", "") == path) return j;
    }
    return {};
  }
  // Taps the right answer of the level game's current question.
  void answerRight() {
    // kacinciSoru is the index into dogruCevaplar, so an entry "B" there leads to a tap on
    // Canvas/SoruSistemi/B. at() throws when the index is out of range.
    const int k = field("SoruKontrol kacinciSoru").get<int>();
    const auto letters = field("SoruKontrol dogruCevaplar");
    must("tap Canvas/SoruSistemi/" + letters.at(k).get<std::string>());
  }
  // The result is the raw waitpid status, which is 0 for a normal exit with code 0 and not for a
  // crash. After it the process is gone, so tests quit before they examine the files.
  int quit() {
    ask("quit");
    game_.closeInput();
    return game_.wait();
  }

 private:
  DriverProcess game_;
  std::string out_;
};

bool anyLine(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
  for (auto& l : lines) {
    bool all = true;
    for (auto& p : parts) all = all && l.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += "  " + l + "\n";
  return out;
}

class DamagedStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and test name keep parallel runs apart. A parameterised test's name
    // contains a slash, which makes this a nested path, hence create_directories.
    dir_ = fs::temp_directory_path() /
           ("trivia-damaged-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "progress.sqlite";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<fs::path> asideCopies() const {
    std::vector<fs::path> out;
    // A store moved aside may bring its -wal and -shm files along; leaving those out makes the
    // result one entry per damaged store.
    for (auto& e : fs::directory_iterator(dir_))
      if (const std::string name = e.path().filename().string();
          name.rfind("progress.sqlite.damaged-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
        out.push_back(e.path());
    return out;
  }

  fs::path dir_, file_;
  // A player well into the game.
  const Values played_ = {{"dil", 2}, {"altin", 148}, {"level", 1}, {"acikLeveller", 2},
                          {"skor1", 12}, {"skor2", 3}, {"skor3", 0}};
};

// --- Files that cannot be read as the store: moved aside, a fresh start.

struct Unreadable {
  const char* name;
  std::function<void(const fs::path& file, const Values& played)> make;
};

class UnreadableStoreTest : public DamagedStoreTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableStoreTest, IsKeptAsideAndTheGameStartsAfresh) {
  GetParam().make(file_, played_);
  const std::string original = bytesOf(file_);
  Session game(dir_);
  const auto log = game.log();
  EXPECT_TRUE(anyLine(log, {file_.string(), "damaged", "moved it aside"})) << joined(log);
  // A fresh store: the first-run rule sends the player to the language choice.
  game.must("frames 1");
  EXPECT_EQ(game.scene(), "5 Diller");
  EXPECT_EQ(game.store().at("altin"), 100);
  game.must("tap Canvas/Languages/EN");
  EXPECT_EQ(game.scene(), "0 Menü");
  EXPECT_EQ(game.quit(), 0);

  const auto aside = asideCopies();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(bytesOf(aside[0]) == original) << "the damaged file was changed";
  eng::Log reopenLog(false);
  auto store = eng::SqliteStore::open(file_.string(), reopenLog);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->read("dil"), 2) << "the fresh store does not keep what the game wrote";
  EXPECT_EQ(store->read("altin"), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStoreTest,
    ::testing::Values(
        Unreadable{"TruncatedToItsHeader",
                   [](const fs::path& f, const Values& v) {
                     makeStore(f, v);
                     // The SQLite header is exactly 100 bytes, so the file still names itself a
                     // database but has no table left.
                     fs::resize_file(f, 100);
                   }},
        Unreadable{"TruncatedWithinItsTable",
                   [](const fs::path& f, const Values& v) {
                     makeStore(f, v);
                     // The header stays whole, but the last page is cut short, so the file is
                     // smaller than the page count in its header says.
                     fs::resize_file(f, fs::file_size(f) - 1000);
                   }},
        Unreadable{"RandomBytes",
                   [](const fs::path& f, const Values&) {
                     std::mt19937 rng(5);
                     std::string bytes(8192, '\0');
                     for (auto& b : bytes) b = static_cast<char>(rng());
                     writeBytes(f, bytes);
                   }},
        Unreadable{"SqliteHeaderThenGarbage",
                   [](const fs::path& f, const Values& v) {
                     makeStore(f, v);
                     std::string bytes = bytesOf(f);
                     // Starts behind the 100-byte header, so the file still passes for SQLite, and
                     // overwrites every seventh byte, which leaves no page intact.
                     for (std::size_t i = 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
                     writeBytes(f, bytes);
                   }},
        Unreadable{"AnotherProgramsDatabase",
                   [](const fs::path& f, const Values&) {
                     // A well-formed database without an entries table: no integrity check would
                     // object, so the game has to look at the tables too.
                     sql(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('bond', 7);");
                   }},
        Unreadable{"OurTableInAnotherShape",
                   [](const fs::path& f, const Values&) {
                     // Here the table's name is right but its columns are not, so finding the name
                     // is not enough.
                     sql(f, "CREATE TABLE entries(key TEXT, value TEXT, note BLOB); "
                            "INSERT INTO entries VALUES('altin', 'lots', NULL);");
                   }}),
    [](const ::testing::TestParamInfo<Unreadable>& i) { return std::string(i.param.name); });

// --- One bad value: only that key is lost, the rest of the progress stays.

TEST_F(DamagedStoreTest, AValueThatIsNotAnIntegerLosesOnlyThatKey) {
  makeStore(file_, played_);
  // SQLite column types are not binding unless the table is strict, so a word can be stored where
  // integers belong.
  sql(file_, "UPDATE entries SET value = 'yüz' WHERE key = 'altin'");
  Session game(dir_);
  const auto log = game.log();
  EXPECT_TRUE(anyLine(log, {"\"altin\"", file_.string()})) << joined(log);
  EXPECT_EQ(game.scene(), "0 Menü");
  auto v = game.store();
  // operator[] gives 0 for an absent key as well, so this holds whether the store lists altin as 0
  // or not at all. The intact language keeps the first-run rule, with its 100 gold, from applying.
  EXPECT_EQ(v["altin"], 0);
  EXPECT_EQ(v["skor1"], 12);
  EXPECT_EQ(v["dil"], 2);
  EXPECT_EQ(game.quit(), 0);
  EXPECT_TRUE(asideCopies().empty());
}

TEST_F(DamagedStoreTest, ADamagedLanguageIsAskedAgainAndCostsNoGold) {
  Values v = played_;
  v["altin"] = 500;
  makeStore(file_, v);
  sql(file_, "UPDATE entries SET value = 'iki' WHERE key = 'dil'");
  {
    Session game(dir_);
    EXPECT_TRUE(anyLine(game.log(), {"\"dil\"", file_.string()}));
    game.must("frames 1");
    EXPECT_EQ(game.scene(), "5 Diller");
    // The language choice opens as on a first run, but 500 and not 100 shows that the first-run
    // gold was not handed out over the player's own.
    EXPECT_EQ(game.store().at("altin"), 500);
    game.must("tap Canvas/Languages/ES");
    EXPECT_EQ(game.scene(), "0 Menü");
    auto after = game.store();
    EXPECT_EQ(after["dil"], 3);
    EXPECT_EQ(after["altin"], 500);
    EXPECT_EQ(after["skor1"], 12);
    EXPECT_EQ(game.quit(), 0);
  }
  // The file as it was before the language was repaired is kept aside.
  const auto aside = asideCopies();
  ASSERT_EQ(aside.size(), 1u);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(aside[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::map<std::string, std::string> kept;
  sqlite3_exec(
      db, "SELECT key, value FROM entries",
      [](void* out, int, char** row, char**) {
        (*static_cast<std::map<std::string, std::string>*>(out))[row[0]] = row[1] ? row[1] : "";
        return 0;
      },
      &kept, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(kept["dil"], "iki");
  EXPECT_EQ(kept["altin"], "500");
}

// --- A store the game may read but not write.

TEST_F(DamagedStoreTest, AStoreThatCannotBeWrittenShowsItsProgressAndTheGameRunsOnIt) {
  struct Case {
    const char* name;
    std::string said;  // in the log: the cause in the player's terms
    bool folderReadOnly;
  };
  for (const Case& c : {Case{"a read-only file", "the file is read-only", false},
                        Case{"a read-only folder", "the folder " + dir_.string() + " is read-only", true}}) {
    SCOPED_TRACE(c.name);
    ::chmod(dir_.c_str(), 0700);
    for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    makeStore(file_, played_);
    // As the game leaves it: a WAL store, which SQLite cannot even read without
    // making its -shm file beside it.
    if (c.folderReadOnly) sql(file_, "PRAGMA journal_mode=WAL");
    // Were a -shm file left over, SQLite could read the WAL store without creating one, and the
    // read-only folder would not be put to the test.
    ASSERT_FALSE(fs::exists(file_.string() + "-shm"));
    int uid = -1;
    if (::geteuid() == 0) {
      // Root writes any file: play as an ordinary user, as players do.
      uid = static_cast<int>(kNobody);
      // The modes set below, 0500 and 0400, give rights to the owner alone, so the folder and the
      // file must belong to the user the game runs as.
      ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chown(file_.c_str(), kNobody, kNobody), 0);
      if (!canRunAs(kNobody)) GTEST_SKIP() << "the game and its content are not reachable by another user here";
    }
    // This comes after the store is made and converted, which needs write access. 0500 lets the
    // game enter and list the folder but create nothing in it; 0400 lets it read the file only.
    ASSERT_EQ(::chmod(c.folderReadOnly ? dir_.c_str() : file_.c_str(), c.folderReadOnly ? 0500 : 0400), 0);
    const std::string original = bytesOf(file_);
    {
      Session game(dir_, uid);
      const auto log = game.log();
      EXPECT_TRUE(anyLine(log, {file_.string(), "cannot be written", c.said})) << joined(log);
      EXPECT_FALSE(anyLine(log, {"readonly database"})) << joined(log);
      // Not a fresh install: the menu, with the player's progress.
      game.must("frames 1");
      EXPECT_EQ(game.scene(), "0 Menü");
      EXPECT_EQ(game.store(), played_);
      // This run's changes stay in memory for the run.
      game.must("set altin 7");
      EXPECT_EQ(game.store().at("altin"), 7);
      EXPECT_EQ(game.quit(), 0);
    }
    // The whole of stderr.txt goes in as a single line, so here the two parts may stand on
    // different lines of it.
    EXPECT_TRUE(anyLine({bytesOf(dir_ / "stderr.txt")}, {"lost", "\"altin\" = 7"})) << "the loss is not told";
    EXPECT_TRUE(bytesOf(file_) == original) << "the store was changed";
    EXPECT_TRUE(asideCopies().empty());
  }
  ::chmod(dir_.c_str(), 0700);
}

// --- Values out of their keys' ranges, as only a damaged store holds them.

TEST_F(DamagedStoreTest, AnUnknownLanguageSendsPlayToTheLanguageChoice) {
  Values v = played_;
  v["dil"] = 9;
  makeStore(file_, v);
  Session game(dir_);
  EXPECT_EQ(game.scene(), "0 Menü") << "a stored language, even unknown, is not a first run";
  game.must("tap Canvas/Play");
  game.must("tap Canvas/Levels");
  game.must("tap Canvas/Levels/Level1");
  game.must("frames 1");
  EXPECT_EQ(game.scene(), "5 Diller");
  EXPECT_TRUE(anyLine(game.log(), {"no question bank for language code 9"}));
  // Scene 4 is loaded directly: the survival game must refuse the code on its own, as the level
  // game did above.
  game.must("load 4");
  game.must("frames 1");
  EXPECT_EQ(game.scene(), "5 Diller");
  EXPECT_TRUE(anyLine(game.log(), {"no question bank for language code 9"}));
  auto after = game.store();
  EXPECT_EQ(after["altin"], 148);
  EXPECT_EQ(after["skor1"], 12);
  game.must("tap Canvas/Languages/TR");
  EXPECT_EQ(game.store().at("dil"), 1);
  EXPECT_EQ(game.quit(), 0);
}

TEST_F(DamagedStoreTest, ANegativeLanguageIsAFirstRun) {
  Values v = played_;
  v["dil"] = -3;
  makeStore(file_, v);
  Session game(dir_);
  game.must("frames 1");
  EXPECT_EQ(game.scene(), "5 Diller");
  // Compare the unknown code 9, which is left alone with the gold at 148: a value below zero
  // counts as no language, so the first-run gold replaces the player's.
  EXPECT_EQ(game.store().at("altin"), 100);
  EXPECT_EQ(game.quit(), 0);
}

TEST_F(DamagedStoreTest, ALevelOutsideOneToThreeSendsPlayToTheLevelSelection) {
  Values v = played_;
  v["level"] = -1;
  makeStore(file_, v);
  Session game(dir_);
  // Loading scene 3 directly skips the level selection, whose buttons would overwrite the stored
  // -1.
  game.must("load 3");
  game.must("frames 1");
  EXPECT_EQ(game.scene(), "2 Leveller");
  EXPECT_TRUE(anyLine(game.log(), {"no question pool for level -1"}));
  // Being sent back writes nothing, so even the -1 is still there; only the tap on Level1 replaces
  // it.
  EXPECT_EQ(game.store(), v);
  game.must("tap Canvas/Levels/Level1");
  EXPECT_EQ(game.scene(), "3 Oyun");
  EXPECT_EQ(game.field("SoruKontrol level"), 1);
  EXPECT_EQ(game.quit(), 0);
}

TEST_F(DamagedStoreTest, MoreOpenLevelsThanThereAreOpensAllThree) {
  Values v = played_;
  v["acikLeveller"] = 99;
  makeStore(file_, v);
  Session game(dir_);
  game.must("tap Canvas/Play");
  game.must("tap Canvas/Levels");
  EXPECT_EQ(game.scene(), "2 Leveller");
  for (const char* level : {"Level1", "Level2", "Level3"})
    EXPECT_EQ(game.object(std::string("Canvas/Levels/") + level).value("interactable", false), true) << level;
  // The value is read as three open levels but not corrected in the store.
  EXPECT_EQ(game.store().at("acikLeveller"), 99);
  game.must("tap Canvas/Levels/Level3");
  EXPECT_EQ(game.scene(), "3 Oyun");
  EXPECT_EQ(game.field("SoruKontrol level"), 3);
  EXPECT_EQ(game.quit(), 0);
}

TEST_F(DamagedStoreTest, GoldAtTheCeilingStaysThereAndNeverWrapsRound) {
  constexpr int32_t kMax = 2147483647;
  Values v = played_;
  v["altin"] = kMax;
  makeStore(file_, v);
  Session game(dir_);
  game.must("tap Canvas/Play");
  game.must("tap Canvas/Levels");
  game.must("tap Canvas/Levels/Level1");
  ASSERT_EQ(game.scene(), "3 Oyun");
  // A right answer is worth 2 gold (148 becomes 150 in the test below), so a plain addition here
  // would overflow int32_t.
  game.answerRight();
  EXPECT_EQ(game.store().at("altin"), kMax);
  EXPECT_EQ(game.field("SoruKontrol altinSayisi"), kMax);
  game.must("wait 1.1");  // the rewarded advert has loaded
  game.must("tap Canvas/UstBar/AltinAl");
  game.must("ad watch");
  EXPECT_EQ(game.store().at("altin"), kMax);
  // Devam leaves the right-answer panel first, so that Ele can be reached. Its price of 25 comes
  // off the ceiling exactly: 2147483647 - 25 = 2147483622.
  game.must("tap Canvas/DogruPanel/Devam");
  game.must("tap Canvas/SoruSistemi/Ele");
  EXPECT_EQ(game.store().at("altin"), kMax - 25);
  EXPECT_EQ(game.quit(), 0);
}

TEST_F(DamagedStoreTest, ABestAboveFifteenIsShownAsStoredAndNeverLowered) {
  Values v = played_;
  v["skor1"] = 1000;
  makeStore(file_, v);
  Session game(dir_);
  game.must("tap Canvas/Play");
  game.must("tap Canvas/Levels");
  EXPECT_EQ(game.object("Canvas/Levels/Level1/Open/Score").value("text", ""), "(1000/15)");
  game.must("tap Canvas/Levels/Level1");
  ASSERT_EQ(game.scene(), "3 Oyun");
  // One right answer makes a score of 1, far below the stored 1000, so skor1 must stay. The gold
  // still grows, 148 + 2 = 150, and acikLeveller stays at 2.
  game.answerRight();
  auto after = game.store();
  EXPECT_EQ(after["skor1"], 1000);
  EXPECT_EQ(after["acikLeveller"], 2);
  EXPECT_EQ(after["altin"], 150);
  EXPECT_EQ(game.quit(), 0);
}

}  // namespace
