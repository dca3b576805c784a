// The game killed (SIGKILL) at random moments while it plays and writes: every
// write it acknowledged before the kill is in the store when it opens again,
// the file is never found damaged, and best scores never go back.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/stress/DriverProcess.h"

namespace {

namespace fs = std::filesystem;

// The paths of every button in the shipped scenes: the random player taps
// them whether or not they are on screen (the driver says "error" then).
std::vector<std::string> buttonPaths() {
  std::vector<std::string> paths;
  for (auto& file : fs::directory_iterator(fs::path(TRIVIA_CONTENT_DIR) / "scenes")) {
    std::ifstream in(file.path());
    auto scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) continue;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& parent) {
      if (!o.is_object() || !o.contains("name")) return;
      const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
      if (o.contains("button")) paths.push_back(path);
      if (o.contains("children"))
        for (auto& c : o["children"]) walk(c, path);
    };
    for (auto& o : scene["objects"]) walk(o, "");
  }
  return paths;
}

struct Command {
  std::string line;
  std::string key;  // for a set of one of our own keys
  int32_t value = 0;
};

TEST(KillTest, EveryAcknowledgedWriteSurvivesSigkillAtRandomMoments) {
  constexpr int kRounds = 200;
  constexpr int kOwnKeys = 6;
  const fs::path dir = fs::temp_directory_path() / ("trivia-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string storePath = (dir / "progress.sqlite").string();
  const auto buttons = buttonPaths();
  ASSERT_FALSE(buttons.empty());
  const std::vector<std::string> play = {"frames 5", "wait 0.5", "key back", "ad watch", "ad close", "load 3",
                                         "load 2", "load 6", "frames 40"};

  std::mt19937_64 rng(20240611);
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  std::map<std::string, int32_t> acked;           // our keys: the last value acknowledged
  std::array<int32_t, 3> bests{};                 // "skor1".."skor3" as last reported
  int killedWhileRunning = 0, pendingSeen = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Command> script;
    std::string text;
    for (int i = 0; i < 60; ++i) {
      Command c;
      const int r = below(10);
      if (r < 4) {
        c.key = "k" + std::to_string(below(kOwnKeys));
        c.value = static_cast<int32_t>(rng());
        c.line = "set " + c.key + " " + std::to_string(c.value);
      } else if (r < 7) {
        c.line = "tap " + buttons[below(static_cast<int>(buttons.size()))];
      } else if (r < 9) {
        c.line = play[below(static_cast<int>(play.size()))];
      } else {
        c.line = "store";
      }
      script.push_back(c);
      text += c.line + "\n";
    }

    DriverProcess game({dir.string(), static_cast<uint64_t>(round)});
    ASSERT_TRUE(game.send(text));
    // Kill once a random number of answers came back, a moment later.
    const std::size_t killAfter = static_cast<std::size_t>(below(static_cast<int>(script.size())));
    std::string out;
    bool running = true;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (running && driverReplies(out).size() < killAfter && std::chrono::steady_clock::now() < giveUp)
      running = game.read(out, 20);
    std::this_thread::sleep_for(std::chrono::microseconds(below(3000)));
    game.kill();
    // What the game wrote before it died is still in the pipe: it counts.
    out += game.readAll(5000);
    const int status = game.wait();
    if (WIFSIGNALED(status)) ++killedWhileRunning;
    else ADD_FAILURE() << "the game ended by itself with status " << status;

    const auto replies = driverReplies(out);
    ASSERT_LE(replies.size(), script.size());
    for (std::size_t i = 0; i < replies.size(); ++i) {
      const Command& c = script[i];
      if (!c.key.empty()) {
        ASSERT_EQ(replies[i].back(), "ok") << c.line;
        acked[c.key] = c.value;
      }
      if (c.line == "store")
        for (auto& l : replies[i])
          for (int s = 0; s < 3; ++s)
            if (l.rfind("skor" + std::to_string(s + 1) + "=", 0) == 0) bests[s] = std::stoi(l.substr(6));
    }
    // The command that was running when the kill came may or may not have
    // been saved; every later one cannot have run.
    const Command* pending = replies.size() < script.size() ? &script[replies.size()] : nullptr;

    eng::Log log(false);
    auto store = eng::SqliteStore::open(storePath, log);
    ASSERT_TRUE(store);
    for (auto& line : log.take()) ADD_FAILURE() << "reopening after a kill: " << line;
    for (auto& [key, value] : acked) {
      const int32_t now = store->read(key);
      if (pending && pending->key == key && now == pending->value && now != value) {
        ++pendingSeen;
        acked[key] = now;
        continue;
      }
      EXPECT_EQ(now, value) << key << " after the kill";
    }
    if (pending && !pending->key.empty() && !acked.count(pending->key)) acked[pending->key] = store->read(pending->key);
    for (int s = 0; s < 3; ++s)
      EXPECT_GE(store->read("skor" + std::to_string(s + 1)), bests[s]) << "a best score went back";
    EXPECT_GE(store->read("altin"), 0);
  }
  for (auto& f : fs::directory_iterator(dir))
    EXPECT_EQ(f.path().filename().string().find("damaged"), std::string::npos) << f.path();
  EXPECT_GT(killedWhileRunning, kRounds * 9 / 10);
  EXPECT_EQ(acked.size(), static_cast<std::size_t>(kOwnKeys)) << "too few writes were acknowledged to test anything";
  RecordProperty("pendingWritesFoundSaved", pendingSeen);
  fs::remove_all(dir);
}

}  // namespace
