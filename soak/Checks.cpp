/*
 * Watches a running game from outside and reports the first broken rule as text, with an empty
 * string when all holds. before() notes the time, frame count and advert state, and check()
 * compares them with what the event left behind. checkState() then goes through the log, the
 * stored values, the level game and the survival run. Since these compare with the values kept
 * from the previous event, the checker has to see every event, one at a time.
 */
#include "soak/Checks.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/ads/Ads.h"

namespace soak {

namespace {

// These limits repeat the game's own numbers instead of sharing them: a change to kSoruSiniri or
// kSoruAraligi in Survival has to be made here as well.
constexpr int kQuestionsPerLevel = 15;
constexpr int kBestMax = 15;
constexpr int kSurvivalCap = 61;
constexpr int kSurvivalRange = 46;  // survival draws bank entries 0..45
constexpr int32_t kFirstRunGold = 100;
constexpr double kMaxFrame = 1.0 / 3.0;

std::string str(long long v) { return std::to_string(v); }

// Accepts digits only. Empty text fails, so a log line whose number is absent is reported, and so
// is one with a minus sign.
bool isNumber(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The lines a game played from a fresh store writes: the bank's language,
// each draw of a level game, the colouring of a right answer, the code of a
// chosen language. Anything else is a fault to look at.
bool expectedLogLine(std::string_view line) {
  // The number may stand after the text or before it: "yüklenen dil 2" and "12 bu sayı eklendi"
  // both pass, while a bare "5" fails the last test.
  constexpr std::string_view kLanguage = "yüklenen dil ";
  constexpr std::string_view kDraw = " bu sayı eklendi";
  if (line == "renk") return true;
  if (line.starts_with(kLanguage)) return isNumber(line.substr(kLanguage.size()));
  if (line.ends_with(kDraw)) return isNumber(line.substr(0, line.size() - kDraw.size()));
  return line.size() == 1 && line[0] >= '1' && line[0] <= '4';
}

}  // namespace

// Takes the baseline while the store is still untouched by the engine's start, so gold granted
// during the start shows up as a change.
Checker::Checker(eng::Host& host, const SceneMap& map) : host_(host), map_(map) { last_ = read(); }

// Sets the scene first, so that the first checkState does not see a scene change.
std::string Checker::start() {
  lastScene_ = host_.engine().sceneIndex();
  return checkState();
}

Checker::Progress Checker::read() {
  eng::Store& s = host_.store();
  Progress p;
  p.dil = s.read("dil");
  p.altin = s.read("altin");
  p.level = s.read("level");
  p.acik = s.read("acikLeveller");
  p.skor = {s.read("skor1"), s.read("skor2"), s.read("skor3")};
  return p;
}

void Checker::before(const Event&) {
  adBefore_ = host_.ads().showing() != nullptr;
  timeBefore_ = host_.engine().time();
  framesBefore_ = host_.engine().frameCount();
}

std::string Checker::check(const Event& event) {
  eng::Engine& e = host_.engine();
  ++stats_.events;
  ++stats_.byKind[event.kind];
  const uint64_t frames = e.frameCount() - framesBefore_;
  stats_.frames += frames;
  const int scene = e.sceneIndex();
  if (scene < 0 || scene >= e.sceneCount()) return "scene index " + str(scene) + " out of the table";
  // The array has 8 slots and a higher index goes to the last one: scene 9 is counted in slot 7.
  ++stats_.sceneEvents[std::min<std::size_t>(static_cast<std::size_t>(scene), stats_.sceneEvents.size() - 1)];

  const bool adNow = host_.ads().showing() != nullptr;
  // Counts the step from no advert to an advert, so one that stays up over several events counts
  // once.
  if (adNow && !adBefore_) ++stats_.adsShown;
  const double advanced = e.time() - timeBefore_;
  if (advanced < 0) return "game time went back";
  // Applies only with an advert up at both ends; an event that opens or closes one may rightly
  // contain running frames.
  if (adBefore_ && adNow && advanced != 0) return "game time ran under an advert";
  // Game time is a sum of frame deltas: allow for its rounding, which grows
  // with the time already summed.
  const double slack = 1e-12 * static_cast<double>(frames + 1) * std::max(1.0, e.time());
  // Ten frames may advance the clock by 10/3 s at most, plus the slack. With 9 frames at a game
  // time of 1000 s the slack is 1e-8 s.
  if (advanced > static_cast<double>(frames) * kMaxFrame + slack)
    return "game time advanced " + std::to_string(advanced) + " s in " + str(static_cast<long long>(frames)) +
           " frame(s)";

  return checkState();
}

std::string Checker::checkState() {
  const int scene = host_.engine().sceneIndex();
  if (auto why = checkLog(); !why.empty()) return why;
  const Progress now = read();
  if (auto why = checkProgress(now); !why.empty()) return why;
  // Must come before the two game checks, so that a game found in the new scene is taken as a new
  // one. A restart of the same scene keeps the index, which is why those checks compare counters
  // too.
  if (scene != lastScene_) {
    game_.live = false;
    run_.live = false;
  }
  if (auto why = checkLevelGame(now); !why.empty()) return why;
  if (auto why = checkSurvival(); !why.empty()) return why;
  // Reached only when every rule held, so after a failure last_ still has the values from before
  // the fault.
  last_ = now;
  lastScene_ = scene;
  return {};
}

std::string Checker::checkLog() {
  for (auto& line : host_.log().take())
    if (!expectedLogLine(line)) return "unexpected log line: " + line;
  return {};
}

std::string Checker::checkProgress(const Progress& now) {
  if (now.dil < 0 || now.dil > 4) return "\"dil\" is " + str(now.dil);
  if (now.level < 0 || now.level > 3) return "\"level\" is " + str(now.level);
  if (now.altin < 0) return "\"altin\" is " + str(now.altin);

  if (now.altin != last_.altin) {
    // Widened to 64 bits first, as the difference of two 32-bit values can overflow.
    const int64_t d = static_cast<int64_t>(now.altin) - last_.altin;
    // Tested ahead of the amounts: a step from 98 to 100 without a language is a first run, not a
    // correct answer.
    const bool firstRun = now.altin == kFirstRunGold && (last_.dil <= 0 || now.dil <= 0);
    // An odd rise below 20 passes only if it ends on the 32-bit maximum, as when a reward of 20
    // has room for just 5.
    if (firstRun) ++stats_.goldFirstRun;
    else if (d == 2) ++stats_.goldCorrect;
    else if (d == -25) ++stats_.goldRemoval;
    else if (d == -48) ++stats_.goldSkip;
    else if (d == 20) ++stats_.goldReward;
    else if (now.altin == std::numeric_limits<int32_t>::max() && d > 0 && d < 20) ++stats_.goldCeiling;
    else return "\"altin\" went from " + str(last_.altin) + " to " + str(now.altin);
  }

  int want = 0;  // what the unlock rule leaves in "acikLeveller"; 0: never run yet
  for (int i = 0; i < 3; ++i) {
    const std::string key = "\"skor" + str(i + 1) + "\"";
    if (now.skor[i] < 0 || now.skor[i] > kBestMax) return key + " is " + str(now.skor[i]);
    if (now.skor[i] < last_.skor[i]) return key + " went down from " + str(last_.skor[i]) + " to " + str(now.skor[i]);
    if (now.skor[i] > last_.skor[i] + 1) return key + " jumped from " + str(last_.skor[i]) + " to " + str(now.skor[i]);
    if (now.skor[i] != last_.skor[i]) ++stats_.bestWrites;
    // The highest level with a best of 10 or more decides, whatever the lower ones hold: bests of
    // 10, 4 and 12 give 4.
    if (now.skor[i] >= 10) want = i + 2;
  }
  // Once a best reaches 10 the stored value must equal want exactly; before that, both 0 and 1 are
  // valid.
  if (want > 0 ? now.acik != want : (now.acik != 0 && now.acik != 1))
    return "\"acikLeveller\" is " + str(now.acik) + " with bests " + str(now.skor[0]) + ", " + str(now.skor[1]) +
           ", " + str(now.skor[2]);
  stats_.mostOpen = std::max(stats_.mostOpen, now.acik);
  return {};
}

// Looks the controller up afresh on each call and keeps only copied counters in game_, so no
// pointer into a scene outlives it.
std::string Checker::checkLevelGame(const Progress& now) {
  const Controller& c = map_.levelGame();
  eng::Component* sk = map_.find(host_.engine(), c);
  if (!sk) {
    game_.live = false;
    return {};
  }
  const int k = Controller::integer(*sk, c.kacSoruSorduk);
  const int skor = Controller::integer(*sk, c.skor);
  const int level = Controller::integer(*sk, c.level);
  const int gold = Controller::integer(*sk, c.altinSayisi);
  std::vector<int> asked = Controller::list<int32_t>(*sk, c.sorulanSorular);
  // Captures by reference and is called only when a rule fails, so a good event builds no text.
  auto at = [&] { return " in a level game (level " + str(level) + ", " + str(k) + " answers, score " + str(skor) + ")"; };

  if (skor < 0 || skor > k || k > kQuestionsPerLevel) return "score/answers out of order" + at();
  if (level != now.level) return "level differs from the stored \"level\" " + str(now.level) + at();
  // Level 0 passes checkProgress and has to be refused here, before level - 1 is used as an index.
  if (level < 1 || level > 3) return "a level game without a level" + at();
  if (gold != now.altin) return "running gold " + str(gold) + " differs from the stored " + str(now.altin) + at();
  if (now.skor[level - 1] < skor) return "stored best " + str(now.skor[level - 1]) + " below the score" + at();

  // Pools start 16 apart but hold 15 questions: level 2 covers 16 to 30, and 31 belongs to none.
  const int lo = (level - 1) * 16, hi = lo + kQuestionsPerLevel;
  const int size = static_cast<int>(asked.size());
  // A question is drawn before its answer counts. After 3 answers there are 3 draws during the
  // pause or 4 with the next question up; after 15 there is no further draw.
  if (size < k || size > std::min(k + 1, kQuestionsPerLevel))
    return str(size) + " questions drawn for " + str(k) + " counted answers" + at();
  for (int i = 0; i < size; ++i) {
    if (asked[i] < lo || asked[i] >= hi) return "question " + str(asked[i]) + " is not of the pool" + at();
    for (int j = 0; j < i; ++j)
      if (asked[j] == asked[i]) return "question " + str(asked[i]) + " asked twice" + at();
  }

  // The same game goes on (what was asked is still there, in order), or a new
  // one has just begun.
  const bool same = game_.live && k >= game_.k && asked.size() >= game_.asked.size() &&
                    std::equal(game_.asked.begin(), game_.asked.end(), asked.begin());
  if (same) {
    // One event can bring at most one counted answer, and the score never falls within a game.
    if (k > game_.k + 1 || skor > game_.skor + 1 || skor < game_.skor)
      return "one event took the game from " + str(game_.k) + " answers and score " + str(game_.skor) + at();
    // Counts on the step to 15, so later events on the finished game add nothing.
    if (k == kQuestionsPerLevel && game_.k < kQuestionsPerLevel) ++stats_.levelGamesFinished;
  } else {
    // A new game has to be seen before its first answer, with at most its opening question drawn.
    if (k != 0 || skor != 0 || size > 1) return "a level game that did not start from nothing" + at();
    ++stats_.levelGames;
  }
  game_.live = true;
  game_.k = k;
  game_.skor = skor;
  game_.asked = std::move(asked);
  return {};
}

std::string Checker::checkSurvival() {
  const Controller& c = map_.survivalRun();
  eng::Component* s = map_.find(host_.engine(), c);
  if (!s) {
    run_.live = false;
    return {};
  }
  const int k = Controller::integer(*s, c.kacSoruSorduk);
  const int skor = Controller::integer(*s, c.skor);
  const int q = Controller::integer(*s, c.kacinciSoru);
  auto at = [&] { return " in a survival run (" + str(k) + " answers, score " + str(skor) + ")"; };
  if (k < 0 || k > kSurvivalCap || skor < 0 || skor > k) return "score/answers out of order" + at();
  if (q < 0 || q >= kSurvivalRange) return "question " + str(q) + " is outside the survival range" + at();
  // A run's count only rises, so a drop from 12 to 0 means a new run. A restart before the first
  // answer looks like the same run and is not counted again.
  if (run_.live && k >= run_.k) {
    if (k > run_.k + 1) return "one event counted " + str(k - run_.k) + " answers" + at();
    if (k == kSurvivalCap && run_.k < kSurvivalCap) ++stats_.survivalCapped;
  } else {
    if (k != 0) return "a survival run that did not start from nothing" + at();
    ++stats_.survivalRuns;
  }
  stats_.survivalMostAnswers = std::max(stats_.survivalMostAnswers, k);
  run_.live = true;
  run_.k = k;
  return {};
}

}  // namespace soak
