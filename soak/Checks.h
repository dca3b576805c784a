#pragma once
// What must hold after every event of the soak, read cheaply from the store's
// values and the play controllers' counters:
// - "altin" never below 0, and changed only by the game's own amounts: +2 a
//   correct answer, -25 the removal joker, -50 then +2 a skip (seen as -48 in
//   one event), +20 a reward, 100 on a first run, or up to the 32-bit ceiling;
// - best scores within 0..15, never lower, up by at most one a time;
//   "acikLeveller" what the unlock rule makes of them; "dil" 0..4, "level" 0..3;
// - in a level game: no question twice, only from its level's pool,
//   skor <= kacSoruSorduk <= 15, one draw per counted answer, the stored best
//   at least the score, the stored gold the running balance;
// - in a survival run: at most 61 answers, skor <= answers, questions 0..45;
// - game time stands still under an advert and advances by at most 1/3 s a
//   frame;
// - the diagnostic log holds only the game's own lines (no error).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Host.h"
#include "soak/Player.h"
#include "soak/SceneMap.h"

namespace soak {

struct Stats {
  uint64_t events = 0, frames = 0;
  std::array<uint64_t, 6> byKind{};       // by Event::Kind
  std::array<uint64_t, 8> sceneEvents{};  // events that ended in each scene
  uint64_t goldCorrect = 0, goldRemoval = 0, goldSkip = 0, goldReward = 0, goldFirstRun = 0, goldCeiling = 0;
  uint64_t bestWrites = 0;
  int mostOpen = 0;  // highest "acikLeveller" seen
  uint64_t levelGames = 0, levelGamesFinished = 0;
  uint64_t survivalRuns = 0, survivalCapped = 0;
  int survivalMostAnswers = 0;
  uint64_t adsShown = 0;
};

class Checker {
 public:
  Checker(eng::Host& host, const SceneMap& map);

  // Make the checker before the engine starts; call start() right after it
  // started. Then call before() ahead of each event and check() after it. Both
  // checks return what broke, or "" when everything holds.
  std::string start();
  void before(const Event& event);
  std::string check(const Event& event);

  const Stats& stats() const { return stats_; }

 private:
  struct Progress {
    int32_t dil = 0, altin = 0, level = 0, acik = 0;
    std::array<int32_t, 3> skor{};
  };
  struct LevelGame {
    bool live = false;
    int k = 0, skor = 0;
    std::vector<int> asked;
  };
  struct SurvivalRun {
    bool live = false;
    int k = 0;
  };

  Progress read();
  std::string checkState();
  std::string checkProgress(const Progress& now);
  std::string checkLevelGame(const Progress& now);
  std::string checkSurvival();
  std::string checkLog();

  eng::Host& host_;
  const SceneMap& map_;
  Progress last_;
  LevelGame game_;
  SurvivalRun run_;
  int lastScene_ = -1;
  bool adBefore_ = false;
  double timeBefore_ = 0;
  uint64_t framesBefore_ = 0;
  Stats stats_;
};

}  // namespace soak
