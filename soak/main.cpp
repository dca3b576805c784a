// trivia_soak: plays the real game headless with a seeded random player and
// checks the game's invariants after every event.
//
//   trivia_soak [--events N] [--seed S] [--data-dir DIR] [--ads fill|none]
//               [--trace FROM] [--expect-coverage]
//
// Exit 0 when every check held; 1 with the failed check, the last events and
// the command that replays the run.

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Host.h"
#include "engine/ads/Ads.h"
#include "soak/Checks.h"
#include "soak/Player.h"
#include "soak/SceneMap.h"

namespace {

struct Options {
  uint64_t events = 20000;
  uint64_t seed = 1;
  std::string dataDir;
  bool adsFill = true;
  // Any negative value leaves tracing off; 0 traces from the first event.
  int64_t traceFrom = -1;
  bool expectCoverage = false;
};

template <class T>
bool number(const char* s, T& out) {
  // The whole argument must be a number that fits T: "12x" stops before `end`, an empty string has
  // no digits, and too large a value sets `err`. An unsigned T also refuses "-5".
  auto end = s + std::strlen(s);
  auto [p, err] = std::from_chars(s, end, out);
  return err == std::errc() && p == end;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    bool used = true;
    // The one flag without a value is tested before `v`, so it may stand last on the command line.
    // `used` is cleared so that the next argument is read as an option and not skipped as this
    // one's value.
    if (a == "--expect-coverage") o.expectCoverage = true, used = false;
    else if (!v) return false;
    else if (a == "--events") { if (!number(v, o.events)) return false; }
    else if (a == "--seed") { if (!number(v, o.seed)) return false; }
    else if (a == "--trace") { if (!number(v, o.traceFrom)) return false; }
    else if (a == "--data-dir") o.dataDir = v;
    else if (a == "--ads") {
      // strcmp gives nonzero for a difference, so this refuses only a word that is neither of the
      // two.
      if (std::strcmp(v, "fill") && std::strcmp(v, "none")) return false;
      o.adsFill = !std::strcmp(v, "fill");
    } else return false;
    if (used) ++i;
  }
  return true;
}

// What a run must have reached for its checks to mean something.
std::string missingCoverage(const soak::Stats& s, const soak::SceneMap& map) {
  std::string out;
  auto need = [&](bool ok, const char* what) {
    if (!ok) out += std::string(out.empty() ? "" : ", ") + what;
  };
  // Built by hand rather than through `need` because the text carries the scene's index. With
  // scenes 3 and 5 unvisited and no reward, the result reads "scene 3, scene 5, a reward".
  for (std::size_t i = 0; i < 7; ++i)
    if (!s.sceneEvents[i]) out += (out.empty() ? "scene " : ", scene ") + std::to_string(i);
  need(s.goldFirstRun > 0, "first-run gold");
  need(s.adsShown > 0, "an advert");
  need(s.goldReward > 0, "a reward");
  // A null type means the game's registry has no such controller, so its goals are not demanded;
  // the survival goal below follows the same rule.
  if (map.levelGame().type) {
    need(s.goldCorrect > 0, "a right answer");
    need(s.goldRemoval > 0, "a removal joker");
    need(s.goldSkip > 0, "a skip joker");
    need(s.levelGamesFinished > 0, "a finished level game");
    need(s.mostOpen >= 4, "every level open");
  }
  if (map.survivalRun().type) need(s.survivalCapped > 0, "a survival run to 61 answers");
  return out;
}

void report(const soak::Stats& s, const Options& o, double wall, double gameTime) {
  std::printf("soak: seed %llu, %llu events, %llu frames, %.0f s of game time in %.2f s: %.0f events/s\n",
              static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(s.events),
              static_cast<unsigned long long>(s.frames), gameTime, wall, wall > 0 ? s.events / wall : 0.0);
  // The labels follow the order of the enumerators in `Event::Kind`, from TapButton at 0 to
  // AdClose at 5. A kind added or moved there must be matched here.
  std::printf("  events by kind: tap %llu, tap-point %llu, back %llu, wait %llu, ad-watch %llu, ad-close %llu\n",
              (unsigned long long)s.byKind[0], (unsigned long long)s.byKind[1], (unsigned long long)s.byKind[2],
              (unsigned long long)s.byKind[3], (unsigned long long)s.byKind[4], (unsigned long long)s.byKind[5]);
  std::printf("  events by scene:");
  for (std::size_t i = 0; i < 7; ++i) std::printf(" %zu:%llu", i, (unsigned long long)s.sceneEvents[i]);
  std::printf("\n  gold: +2 x%llu, -25 x%llu, skip x%llu, +20 x%llu, first run x%llu, at the ceiling x%llu\n",
              (unsigned long long)s.goldCorrect, (unsigned long long)s.goldRemoval, (unsigned long long)s.goldSkip,
              (unsigned long long)s.goldReward, (unsigned long long)s.goldFirstRun, (unsigned long long)s.goldCeiling);
  std::printf("  best scores raised x%llu, levels open at most %d; level games %llu (finished %llu)\n",
              (unsigned long long)s.bestWrites, s.mostOpen, (unsigned long long)s.levelGames,
              (unsigned long long)s.levelGamesFinished);
  std::printf("  survival runs %llu (to 61 answers %llu, most answers %d); adverts shown %llu\n",
              (unsigned long long)s.survivalRuns, (unsigned long long)s.survivalCapped, s.survivalMostAnswers,
              (unsigned long long)s.adsShown);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: trivia_soak [--events N] [--seed S] [--data-dir DIR] [--ads fill|none] [--trace FROM] "
                 "[--expect-coverage]\n");
    // A bad command line exits with 2, which keeps it apart from the 1 of a failed run.
    return 2;
  }
  eng::HostOptions options;
  options.useContent(TRIVIA_CONTENT_DIR, TRIVIA_GENERATED_DIR);
  options.dataDir = o.dataDir;
  options.seed = o.seed;
  options.adsFill = o.adsFill;
  options.logToStderr = false;
  std::string error;
  auto host = eng::Host::create(std::move(options), error);
  soak::SceneMap map;
  // A null host short-circuits the test, so `error` still holds the host's message; otherwise it
  // holds the one from the scene table.
  if (!host || !map.build(std::string(TRIVIA_CONTENT_DIR) + "/scenes", error)) {
    std::fprintf(stderr, "trivia_soak: %s\n", error.c_str());
    return 1;
  }
  // A data dir holds the previous run's progress; the checks start from what is there.
  soak::Checker checker(*host, map);
  host->engine().start();
  // The player's generator gets a number derived from the run's seed, not the seed the host was
  // given. Unsigned arithmetic wraps, and since the multiplier is odd, different run seeds still
  // give different player seeds.
  soak::Player player(*host, map, o.seed * 0x9E3779B97F4A7C15ull + 1);
  if (auto why = checker.start(); !why.empty()) {
    std::fprintf(stderr, "soak: FAILED at the start (seed %llu): %s\n", (unsigned long long)o.seed, why.c_str());
    return 1;
  }

  struct Past {
    soak::Event event;
    int scene;
  };
  constexpr std::size_t kKept = 16;
  // A ring of the latest events: event i goes to slot i % 16, so event 20 overwrites event 4.
  std::array<Past, kKept> past{};
  const auto t0 = std::chrono::steady_clock::now();
  for (uint64_t i = 0; i < o.events; ++i) {
    const soak::Event ev = player.next();
    // The scene is taken before the event is played, since a tap may load another one.
    past[i % kKept] = {ev, host->engine().sceneIndex()};
    // The sign is tested before the cast, as -1 would turn into a huge unsigned number. `describe`
    // has to run here, while the button is sure to exist.
    if (o.traceFrom >= 0 && i >= static_cast<uint64_t>(o.traceFrom))
      std::printf("%llu scene %d: %s\n", (unsigned long long)i, host->engine().sceneIndex(), player.describe(ev).c_str());
    // Each event is bracketed: `before` runs on the state ahead of it, `check` on the state it
    // leaves, and an empty string means that the checks held.
    checker.before(ev);
    player.play(ev);
    if (auto why = checker.check(ev); !why.empty()) {
      // Trace lines may still be buffered; flushing puts them ahead of the failure text when both
      // streams share an output.
      std::fflush(stdout);
      std::fprintf(stderr, "soak: FAILED at event %llu (seed %llu), now in scene %d: %s\n", (unsigned long long)i,
                   (unsigned long long)o.seed, host->engine().sceneIndex(), why.c_str());
      std::fprintf(stderr, "  the last events (scene before each):\n");
      // Starts at the oldest event still in the ring. A failure at event 20 lists 5 to 20, one at
      // event 3 lists 0 to 3. Only the kind, point and wait are printed, because the saved button
      // pointers may refer to objects already destroyed.
      for (uint64_t j = i + 1 > kKept ? i + 1 - kKept : 0; j <= i; ++j) {
        const Past& p = past[j % kKept];
        std::fprintf(stderr, "    %llu scene %d: %s", (unsigned long long)j, p.scene, soak::kindName(p.event.kind));
        if (p.event.kind == soak::Event::TapButton || p.event.kind == soak::Event::TapPoint)
          std::fprintf(stderr, " (%.0f,%.0f)", p.event.point.x, p.event.point.y);
        if (p.event.kind == soak::Event::Wait) std::fprintf(stderr, " %d x %.4f s", p.event.frames, p.event.step);
        std::fprintf(stderr, "\n");
      }
      // Events count from 0, so i + 1 makes the failing event the last one played. A failure at
      // event 100 prints `--events 101 --trace 85`, which traces the same 16 events as the list
      // above.
      std::fprintf(stderr, "  replay: trivia_soak --seed %llu --events %llu --trace %llu\n",
                   (unsigned long long)o.seed, (unsigned long long)(i + 1),
                   (unsigned long long)(i + 1 > kKept ? i + 1 - kKept : 0));
      return 1;
    }
  }
  // The clock started after the host and the first scene were set up, so the rate covers playing
  // and checking only.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  report(checker.stats(), o, wall, host->engine().time());
  std::fflush(stdout);
  // Coverage is judged after the report, so the figures are printed even when the run falls short
  // and exits with 1.
  if (o.expectCoverage) {
    if (auto missing = missingCoverage(checker.stats(), map); !missing.empty()) {
      std::fprintf(stderr, "soak: the run never reached: %s\n", missing.c_str());
      return 1;
    }
  }
  return 0;
}
