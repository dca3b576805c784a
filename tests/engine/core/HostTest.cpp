// A host over broken content refuses to start with the loader's one message;
// the store it keeps progress in; what it does when the game ends.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Host.h"
#include "engine/core/Object.h"

TEST(Host, BrokenContentIsRefusedWithOneMessageAndNoCrash) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("host-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the host reads it.
  std::ofstream(dir / "scenes" / "0_a.json") << R"({"name": "A", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  eng::HostOptions options;
  options.contentDir = dir.string();
  options.logToStderr = false;
  std::string error;
  EXPECT_EQ(eng::Host::create(std::move(options), error), nullptr);
  // The message has to lead an author to the mistake: the file, the object, the section and the
  // unknown name, in that order.
  EXPECT_NE(error.find("0_a.json: X: components: unknown component type \"Nope\""), std::string::npos) << error;
  fs::remove_all(dir);
}

namespace {

std::filesystem::path scratchDir(const std::string& name) {
  // Clears what an earlier run may have left but does not create the folder, so a test that
  // expects a file there also checks that the host makes the folder.
  auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

eng::HostOptions realContent(const std::string& dataDir) {
  eng::HostOptions options;
  options.useContent(TRIVIA_CONTENT_DIR, TRIVIA_GENERATED_DIR);
  options.dataDir = dataDir;
  options.seed = 1;
  options.logToStderr = false;
  return options;
}

}  // namespace

TEST(Host, TheStoreComesFromTheFactoryOrTheBuildsOwn) {
  namespace fs = std::filesystem;
  const fs::path dir = scratchDir("host-store");
  const std::string kMemoryOnly = "store: progress is kept in memory only for this run";
  // The factory hands out a copy of this store, and because copies share values the test can see
  // here what the game wrote through the host.
  eng::MemoryStore shared;  // copies share their values
  struct Case {
    const char* name;
    std::string dataDir;
    bool factory;
    bool factoryGivesNone;
    bool fileMade;         // <dataDir>/progress.sqlite exists afterwards
    bool sharedSeesWrites;  // the game writes reach the factory's store
    bool memoryOnlyLine;
  };
  const std::vector<Case> cases = {
      {"no data folder: memory", "", false, false, false, false, false},
      {"a data folder: SQLite there", (dir / "a").string(), false, false, true, false, false},
      {"a factory is asked even without a folder", "", true, false, false, true, false},
      {"a factory is asked instead of SQLite", (dir / "b").string(), true, false, false, true, false},
      {"a factory that gives none: memory, said so", (dir / "c").string(), true, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store outlives each case, so the gold is set back to 0; otherwise the 100 from one case
    // would make the next look as if its writes had arrived.
    shared.write("altin", 0);
    eng::HostOptions options = realContent(c.dataDir);
    std::string askedWith = "<not asked>";
    if (c.factory) {
      options.store = [&](const std::string& dataDir, eng::Log& log) -> std::unique_ptr<eng::Store> {
        askedWith = dataDir;
        log.line("factory asked");
        if (c.factoryGivesNone) return nullptr;
        return std::make_unique<eng::MemoryStore>(shared);
      };
    }
    std::string error;
    auto host = eng::Host::create(std::move(options), error);
    ASSERT_TRUE(host) << error;
    host->engine().start();  // the menu's first-run rule writes 100 gold
    EXPECT_EQ(host->store().read("altin"), 100);
    EXPECT_EQ(shared.read("altin"), c.sharedSeesWrites ? 100 : 0);
    // The factory receives the folder exactly as it was set, even when it is empty.
    EXPECT_EQ(askedWith, c.factory ? c.dataDir : "<not asked>");
    // With an empty folder this path is just "progress.sqlite" in the working directory, so those
    // cases also check that no stray file is made there.
    EXPECT_EQ(fs::exists(fs::path(c.dataDir) / "progress.sqlite"), c.fileMade);
    // take() empties the log, so the lines are fetched once and both counts use the same copy.
    auto lines = host->log().take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "factory asked"), c.factory ? 1 : 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kMemoryOnly), c.memoryOnlyLine ? 1 : 0);
  }
  fs::remove_all(dir);
}

TEST(Host, GoldOfARewardEarnedJustBeforeTheGameEndsIsKept) {
  // The player watches the market's advert to the end and the game closes
  // before another frame runs: the reward still reaches the saved gold.
  for (auto delivery : {eng::ads::Delivery::SdkThread, eng::ads::Delivery::FramePump}) {
    SCOPED_TRACE(delivery == eng::ads::Delivery::SdkThread ? "on the SDK's thread" : "thread-free");
    const auto dir = scratchDir("host-reward");
    {
      eng::HostOptions options = realContent(dir.string());
      options.adsDelivery = delivery;
      std::string error;
      auto host = eng::Host::create(std::move(options), error);
      ASSERT_TRUE(host) << error;
      host->store().write("dil", 2);
      // Starting from a known 100, the 120 read at the end can only be reached if the advert's 20
      // gold was added and saved.
      host->store().write("altin", 100);
      host->engine().start();
      host->engine().requestScene(6);
      // Seventy frames of 1/60 s are a little under 1.2 s, time for the scene change and for the
      // advert to load.
      for (int i = 0; i < 70; ++i) host->engine().frame(1.0 / 60);  // the market, its advert loaded
      eng::Object* izle = host->engine().find("Canvas/Izle");
      ASSERT_NE(izle, nullptr);
      host->engine().frame(1.0 / 60, {izle->canvasRect().centre(), false});
      ASSERT_NE(host->ads().showing(), nullptr);
      // No frame follows, and the host is destroyed at the end of this block. Delivering the
      // reward and saving the gold are thus left to the shutdown, in both delivery modes.
      host->ads().finishShowing(true);
    }
    std::string error;
    // A second host over the same folder reads what reached the disk, not values still in the
    // first one's memory.
    auto again = eng::Host::create(realContent(dir.string()), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->store().read("altin"), 120);
    std::filesystem::remove_all(dir);
  }
}
