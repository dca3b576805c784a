// In-process benchmarks of the game on the real content, headless: the load
// of each scene, the game's work in one frame of each scene (no drawing), a
// store write on SQLite, and a whole level game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "bench/game/FrameRuns.h"
#include "engine/Host.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Log.h"
#include "engine/store/SqliteStore.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kScenes = 7;

std::unique_ptr<eng::Host> makeHost(const std::string& dataDir = {}) {
  eng::HostOptions o;
  o.useContent(TRIVIA_CONTENT_DIR, TRIVIA_GENERATED_DIR);
  o.dataDir = dataDir;
  o.seed = 1;
  o.logToStderr = false;
  std::string error;
  auto host = eng::Host::create(std::move(o), error);
  if (!host) return nullptr;
  // A returning player: a language chosen, level 1 picked, two levels open;
  // so no scene sends the game elsewhere when it starts.
  host->store().write("dil", 2);
  host->store().write("level", 1);
  host->store().write("acikLeveller", 2);
  host->store().write("altin", 100000);
  host->engine().start();
  host->engine().frame(kFrame);
  return host;
}

void load(eng::Host& host, int scene) {
  host.engine().requestScene(scene);
  host.engine().frame(kFrame);
}

// The scene request takes effect at the end of one frame: what is timed is
// that frame, nearly all of it the old scene's teardown and the new one's
// making, created() and sceneStart().
void sceneLoad(benchmark::State& state) {
  auto host = makeHost();
  if (!host) return state.SkipWithError("the scenes do not load");
  const int scene = static_cast<int>(state.range(0));
  for (auto _ : state) load(*host, scene);
  host->log().take();
}
BENCHMARK(sceneLoad)->Name("scene_load")->DenseRange(0, kScenes - 1)->Unit(benchmark::kMicrosecond);

// One frame with nothing tapped, as most frames are: every component's frame
// step, delayed calls, the advert clock. The window's drawing is not in it.
// The same frames as bench/web/bench.mjs times in the module (FrameRuns.h):
// the figure is the median run's time per frame.
void frameWork(benchmark::State& state) {
  auto game = bench::FrameRuns::settled(static_cast<int>(state.range(0)));
  if (!game) return state.SkipWithError("the scenes do not load");
  std::vector<double> perFrameUs;
  for (auto _ : state) perFrameUs.push_back(game->run());
  std::sort(perFrameUs.begin(), perFrameUs.end());
  if (!perFrameUs.empty()) state.counters["median_us"] = perFrameUs[perFrameUs.size() / 2];
}
BENCHMARK(frameWork)
    ->Name("frame")
    ->DenseRange(0, kScenes - 1)
    ->Iterations(bench::kFrameRuns)
    ->Unit(benchmark::kMicrosecond);

std::filesystem::path scratchDir(const char* what) {
  auto dir = std::filesystem::path(TRIVIA_BENCH_SCRATCH) / (std::string(what) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// One write of one key, committed (WAL, synchronous=NORMAL), on the build's
// disk. Each write is timed alone, so the median and the tail are reported.
void storeWrite(benchmark::State& state) {
  const auto dir = scratchDir("store");
  eng::Log log(false);
  auto store = eng::SqliteStore::open((dir / "progress.sqlite").string(), log);
  if (!store) return state.SkipWithError("no store");
  std::vector<double> ns;
  ns.reserve(1 << 20);
  int32_t v = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    store->write("altin", ++v);
    ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ns.begin(), ns.end());
  if (!ns.empty()) {
    state.counters["median_us"] = ns[ns.size() / 2] / 1000;
    state.counters["p99_us"] = ns[ns.size() * 99 / 100] / 1000;
  }
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(storeWrite)->Name("store_write")->Unit(benchmark::kMicrosecond);

int fieldInt(const eng::Component& c, const char* name) {
  const eng::FieldInfo* f = c.type().field(name);
  if (!f) return -1;
  const eng::FieldValue v = f->get(c);
  return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : -1;
}

eng::Vec2 centre(eng::Host& host, const std::string& path) {
  eng::Object* o = host.engine().find(path);
  return o ? o->canvasRect().centre() : eng::Vec2{-1, -1};
}

// A whole level game as a player plays it: the scene loads, fifteen right
// answers, each followed by the half second before the result panel and the
// tap that leaves it, the interstitials closed at once. Through the engine's
// input, as taps on the canvas.
void levelGame(benchmark::State& state) {
  const bool onDisk = state.range(0) == 1;
  const auto dir = onDisk ? scratchDir("level") : std::filesystem::path();
  auto host = makeHost(dir.string());
  if (!host) return state.SkipWithError("the scenes do not load");
  eng::Engine& e = host->engine();
  load(*host, 3);
  auto controller = [&]() -> eng::Component* {
    eng::Component* found = nullptr;
    e.forEachObject([&](eng::Object& o) {
      if (!found) found = o.component("SoruKontrol");
    });
    return found;
  };
  std::vector<std::string> letters;
  if (auto* sk = controller()) {
    eng::FieldValue v = sk->type().field("dogruCevaplar")->get(*sk);
    if (auto* list = std::get_if<std::vector<std::string>>(&v)) letters = std::move(*list);
  }
  if (letters.size() < 48) return state.SkipWithError("no level game in scene 3");
  const eng::Vec2 next = centre(*host, "Canvas/DogruPanel/Devam");
  std::vector<eng::Vec2> answer;
  for (const char* l : {"A", "B", "C", "D"}) answer.push_back(centre(*host, std::string("Canvas/SoruSistemi/") + l));

  int finished = 0;
  for (auto _ : state) {
    load(*host, 3);
    eng::Component* sk = controller();
    for (int q = 0; q < 15; ++q) {
      const std::string& right = letters[static_cast<std::size_t>(fieldInt(*sk, "kacinciSoru"))];
      e.frame(kFrame, {answer[static_cast<std::size_t>(right[0] - 'A')], false});
      // Every fifth right answer brings an interstitial: the player closes it.
      if (host->ads().showing()) {
        host->ads().finishShowing(false);
        e.frame(kFrame);
      }
      for (int f = 0; f < 30; ++f) e.frame(kFrame);
      if (q < 14) e.frame(kFrame, {next, false});
    }
    finished += fieldInt(*sk, "kacSoruSorduk") == 15 && fieldInt(*sk, "skor") == 15;
    host->log().take();
  }
  if (finished != static_cast<int>(state.iterations())) state.SkipWithError("a level game did not finish 15/15");
  state.SetLabel(onDisk ? "SQLite store" : "memory store");
  host.reset();
  if (onDisk) std::filesystem::remove_all(dir);
}
BENCHMARK(levelGame)->Name("level_game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace bench {

FrameRuns::FrameRuns(std::unique_ptr<eng::Host> host) : host_(std::move(host)) {}
FrameRuns::~FrameRuns() = default;

std::unique_ptr<FrameRuns> FrameRuns::settled(int scene) {
  auto host = makeHost();
  if (!host) return nullptr;
  load(*host, scene);
  for (int i = 0; i < kSettleFrames; ++i) host->engine().frame(kFrame);
  return std::unique_ptr<FrameRuns>(new FrameRuns(std::move(host)));
}

double FrameRuns::run() {
  eng::Engine& e = host_->engine();
  for (int i = 0; i < kLeadInFrames; ++i) e.frame(kFrame);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRunFrames; ++i) e.frame(kFrame);
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  host_->log().take();
  return us / kRunFrames;
}

}  // namespace bench
