// Two copies of the game on one data folder: the second says so and ends with
// its own exit code, before it has read or written anything; the first plays
// on, and its progress is all there afterwards. A lock file that cannot be
// locked refuses to play as well: two copies could not tell each other apart.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/Holder.h"
#include "tests/stress/DriverProcess.h"

namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sends one command and waits for its status line.
std::vector<std::string> ask(DriverProcess& game, std::string& out, const std::string& command) {
  const std::size_t had = driverReplies(out).size();
  EXPECT_TRUE(game.send(command + "\n"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (driverReplies(out).size() == had && std::chrono::steady_clock::now() < end && game.read(out, 50)) {
  }
  auto replies = driverReplies(out);
  return replies.size() > had ? replies.back() : std::vector<std::string>{"error: no reply"};
}

// Starts a copy that must be refused: given a change to make, it ends with
// `code`, having answered nothing, its standard error naming each of `said`.
void expectRefused(const DriverProcess::Options& o, int code, const std::vector<std::string>& said) {
  DriverProcess game(o);
  game.send("set altin 302\nstore\nquit\n");
  game.closeInput();
  const std::string replies = game.readAll(60000);
  const int status = game.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), code);
  EXPECT_EQ(replies, "") << "the refused copy played";
  const std::string why = textOf(o.stderrFile);
  for (const std::string& part : said) EXPECT_NE(why.find(part), std::string::npos) << part << " not in: " << why;
}

TEST(SecondCopy, IsRefusedWhileTheFirstPlaysAndTheFirstLosesNothing) {
  const fs::path dir = fs::temp_directory_path() / ("trivia-second-copy-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    DriverProcess first({dir.string(), 1, (dir / "first.txt").string()});
    std::string out;
    ASSERT_EQ(ask(first, out, "set altin 400").back(), "ok");

    for (int copy = 0; copy < 2; ++copy) {
      SCOPED_TRACE(copy);
      const fs::path err = dir / ("second-" + std::to_string(copy) + ".txt");
      expectRefused({dir.string(), 2, err.string()}, 3, {"another copy of the game", dir.string()});
    }

    ASSERT_EQ(ask(first, out, "set altin 402").back(), "ok");
    auto store = ask(first, out, "store");
    EXPECT_NE(std::find(store.begin(), store.end(), "altin=402"), store.end());
    ask(first, out, "quit");
    first.closeInput();
    EXPECT_EQ(first.wait(), 0);
  }
  eng::Log log(false);
  auto store = eng::SqliteStore::open((dir / "progress.sqlite").string(), log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->read("altin"), 402);

  // Once the first has gone, the folder is free again.
  DriverProcess again({dir.string(), 3, (dir / "again.txt").string()});
  std::string out;
  EXPECT_EQ(ask(again, out, "store").back(), "ok");
  again.send("quit\n");
  again.closeInput();
  EXPECT_EQ(again.wait(), 0);
  fs::remove_all(dir);
}

TEST(SecondCopy, ALockFileThatCannotBeLockedRefusesToPlay) {
  constexpr uid_t kNobody = 65534;
  struct Case {
    const char* name;
    std::function<void(const fs::path& lock)> make;
    const char* said;
    int uid;                       // the game runs as this user (-1: ours)
    std::function<std::string()> cannot;  // why the case cannot be made here, or ""
  };
  const std::vector<Case> cases = {
      {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, "is a folder", -1, [] { return ""; }},
      {"a FIFO", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "FIFO", -1,
       [] { return ""; }},
      {"unreadable by its user",
       [](const fs::path& lock) {
         std::ofstream(lock) << "1\n";
         ASSERT_EQ(::chmod(lock.c_str(), 0), 0);
       },
       "cannot be opened by this user", -1,
       [] { return ::geteuid() == 0 ? "root reads any file: run as another user to see this" : ""; }},
      {"another user's, readable by that user only",
       [](const fs::path& lock) {
         std::ofstream(lock) << "1\n";
         ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
       },
       "belongs to user 0",
       static_cast<int>(kNobody), [] {
         if (::geteuid() != 0) return "needs root, to give the lock file to another user";
         return canRunAs(kNobody) ? "" : "the game and its content are not reachable by another user here";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (const std::string why = c.cannot(); !why.empty()) {
      std::printf("skipping \"%s\": %s\n", c.name, why.c_str());
      continue;
    }
    const fs::path dir = fs::temp_directory_path() / ("trivia-lock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      eng::Log log(false);
      auto store = eng::SqliteStore::open((dir / "progress.sqlite").string(), log);
      ASSERT_TRUE(store);
      store->write("altin", 400);
    }
    const fs::path lock = dir / "progress.lock";
    c.make(lock);
    const fs::path err = fs::temp_directory_path() / ("trivia-lock-" + std::to_string(::getpid()) + ".txt");
    expectRefused({dir.string(), 1, err.string(), c.uid}, 4, {lock.string(), c.said, "--data-dir"});
    ::chmod(lock.c_str(), 0600);
    eng::Log log(false);
    auto store = eng::SqliteStore::open((dir / "progress.sqlite").string(), log);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->read("altin"), 400);
    fs::remove_all(dir);
    fs::remove(err);
  }
}

// Another program holds the store so that it cannot be read now: the game says
// so and ends, rather than showing a fresh start and saving it over the
// progress it never read. The file is left as it was, never moved aside.
TEST(SecondCopy, AStoreHeldByAnotherProgramIsRefusedAndLeftAsItWas) {
  const fs::path dir = fs::temp_directory_path() / ("trivia-held-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "progress.sqlite";
  {
    eng::Log log(false);
    auto store = eng::SqliteStore::open(file.string(), log);
    ASSERT_TRUE(store);
    store->write("dil", 2);
    store->write("altin", 500);
  }
  Holder holder(file.string());
  ASSERT_TRUE(holder.holding());
  const fs::path err = fs::temp_directory_path() / ("trivia-held-" + std::to_string(::getpid()) + ".txt");
  expectRefused({dir.string(), 1, err.string()}, 3, {file.string(), "cannot be read now", "trying again"});
  holder.release();
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
  eng::Log log(false);
  auto store = eng::SqliteStore::open(file.string(), log);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->read("altin"), 777);
  fs::remove_all(dir);
  fs::remove(err);
}

}  // namespace
