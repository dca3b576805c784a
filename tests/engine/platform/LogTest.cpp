// The log's file: every line of a run in it, the last runs kept beside it and
// no more, a run's file held to its size, and never written through a link.
#include "engine/platform/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as "", so the comparisons fail with a readable
// difference instead of an exception.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Folder {
  // Tests run as parallel processes under ctest: each test its own folder.
  Folder()
      : dir(fs::path(testing::TempDir()) /
            ("trivia_log_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    // Clears what an interrupted run may have left, since old logs would be counted among the kept
    // ones. The folder is not created here; each test does that itself.
    fs::remove_all(dir);
  }
  ~Folder() { fs::remove_all(dir); }
  fs::path dir;
};

TEST(LogFile, EachRunWritesItsOwnFileAndTheTwoBeforeAreKept) {
  Folder f;
  fs::create_directories(f.dir);
  const std::string path = (f.dir / "trivia.log").string();
  // Five runs are more than the three files can hold. Each Log is destroyed at the end of its
  // turn, and the next toFile moves the files along: run 5 ends in trivia.log, 4 in .1 and 3 in
  // .2, while 1 and 2 are gone.
  for (int run = 1; run <= 5; ++run) {
    eng::Log log(false);
    log.line("store: opened");  // said before the file is there: it goes in first
    ASSERT_TRUE(log.toFile(path)) << run;
    log.line("run " + std::to_string(run));
    log.line("yüklenen dil 2");
    EXPECT_EQ(log.take().size(), 3u) << "the driver's capture is unchanged";
  }
  EXPECT_EQ(read(path), "store: opened\nrun 5\nyüklenen dil 2\n");
  EXPECT_EQ(read(path + ".1"), "store: opened\nrun 4\nyüklenen dil 2\n");
  EXPECT_EQ(read(path + ".2"), "store: opened\nrun 3\nyüklenen dil 2\n");
  EXPECT_FALSE(fs::exists(path + ".3"));
}

TEST(LogFile, ARunStopsWritingAtItsLimitWithALineSayingSo) {
  Folder f;
  fs::create_directories(f.dir);
  const std::string path = (f.dir / "trivia.log").string();
  eng::Log log(false);
  ASSERT_TRUE(log.toFile(path));
  // 999 characters and the newline make 1000 bytes, so the loop offers twice the limit.
  const std::string line(999, 'x');
  for (int i = 0; i < 2 * eng::Log::kFileLimit / 1000; ++i) log.line(line);
  const auto size = static_cast<long>(fs::file_size(path));
  // The 100 bytes leave room for the closing notice. The lower bound, two lines' worth, shows that
  // writing did not stop early. The log is still open here, so its lines must already have reached
  // the file.
  EXPECT_LE(size, eng::Log::kFileLimit + 100);
  EXPECT_GT(size, eng::Log::kFileLimit - 2000);
  const std::string text = read(path);
  EXPECT_NE(text.find("later lines are not kept"), std::string::npos);
  EXPECT_EQ(log.take().size(), static_cast<std::size_t>(2 * eng::Log::kFileLimit / 1000)) << "the capture keeps every line";
}

TEST(LogFile, AFileThatCannotBeMadeLeavesTheLogWorking) {
  Folder f;
  fs::create_directories(f.dir);
  // A regular file in the place of a folder makes the path impossible for every user, even one
  // whom permissions would not stop.
  std::ofstream(f.dir / "plain") << "a file where a folder should be";
  eng::Log log(false);
  EXPECT_FALSE(log.toFile((f.dir / "plain" / "trivia.log").string()));
  log.line("still here");
  EXPECT_EQ(log.take(), std::vector<std::string>{"still here"});
}

TEST(LogFile, ALinkOrAFifoAtALogsNameIsMovedAsideAndNeverFollowed) {
  Folder f;
  fs::create_directories(f.dir);
  const fs::path target = f.dir / "someone else's file";
  const std::vector<std::string> names = {"trivia.log", "trivia.log.1", "trivia.log.2"};
  for (const std::string& name : names) {
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(name + (fifo ? " a FIFO" : " a link"));
      // Starts each of the six rounds with an empty folder, so the count at the end sees only this
      // round's file. The target lies outside it and is written afresh.
      fs::remove_all(f.dir / "data");
      fs::create_directories(f.dir / "data");
      std::ofstream(target) << "precious\n";
      // A known mode, so that a change of permissions made through the link would show as well as
      // a change of content.
      fs::permissions(target, fs::perms(0644));
      const fs::path at = f.dir / "data" / name;
      if (fifo) {
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
      } else {
        fs::create_symlink(target, at);
      }
      const std::string path = (f.dir / "data" / "trivia.log").string();
      // With no bits masked, the 0600 checked below has to come from the log itself and not from
      // the umask of whoever runs the tests.
      const mode_t previous = ::umask(0);
      {
        eng::Log log(false);
        ASSERT_TRUE(log.toFile(path));  // a FIFO would block here if it were opened
        log.line("this run");
      }
      ::umask(previous);
      EXPECT_EQ(read(target), "precious\n");
      EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
      const std::string text = read(path);
      EXPECT_NE(text.find(at.string() + " is a"), std::string::npos) << text;
      EXPECT_NE(text.find("this run"), std::string::npos) << text;
      struct stat st {};
      // lstat looks at the name itself. stat would follow a link that was still there and report a
      // regular file.
      ASSERT_EQ(::lstat(path.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0600u);
      int aside = 0;
      // The whole name comes before ".damaged-", so a file set aside for trivia.log.1 is not
      // counted for trivia.log.
      for (const auto& e : fs::directory_iterator(f.dir / "data"))
        aside += e.path().filename().string().starts_with(name + ".damaged-");
      EXPECT_EQ(aside, 1);
    }
  }
}

}  // namespace
