// trivia_bench: every figure of the game in one table, against its target.
// In-process (Google Benchmark, headless, real content): scene loads, the
// game's work in a frame, a store write, a whole level game. Whole processes
// (on Xvfb): start-up to the first drawn frame and peak memory against a bare
// SDL2 program drawing one frame, the CPU of the menu left open for 10 s
// against a bare SDL2 loop at the same 60 frames a second; and the soak's
// events per second. Targets are reported, not asserted.
//
//   trivia_bench [--no-process] [--benchmark_filter=...]
//   trivia_bench --frames-only [--rounds N]    (TRIVIA_BENCH_WEB_BUILD=DIR: another web build's module)
//
// --frames-only compares the game's work in a frame natively and in the
// module under node, and nothing else: N runs of each scene (default 15),
// native and module alternating run by run, so that both meet the same moods
// of a shared machine, both pinned to the processor it started on; medians
// over the runs. The whole table ends with this comparison, which holds the
// frame target's verdict.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/game/FrameRuns.h"
#include "bench/game/Process.h"

namespace {

const char* kSceneNames[] = {"menu", "mode choice", "level selection", "level play", "survival", "language choice",
                             "market"};

// Keeps what each benchmark measured, by name; prints nothing.
class Collector : public benchmark::BenchmarkReporter {
 public:
  struct Result {
    double us = 0;  // real time of one iteration, microseconds
    std::map<std::string, double> counters;
    std::string error;
  };
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (auto& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      // A benchmark of a fixed iteration count has it in its name
      // ("frame/3/iterations:5"): it is known by the name without it.
      std::string name = r.benchmark_name();
      if (auto at = name.find("/iterations:"); at != std::string::npos) name.erase(at);
      Result& out = results[name];
      if (r.error_occurred) out.error = r.error_message;
      out.us = r.GetAdjustedRealTime() * multiplier(r.time_unit);
      for (auto& [k, c] : r.counters) out.counters[k] = c.value;
      std::fprintf(stderr, ".");
    }
  }
  std::map<std::string, Result> results;

 private:
  static double multiplier(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1e-3;
      case benchmark::kMicrosecond: return 1;
      case benchmark::kMillisecond: return 1e3;
      case benchmark::kSecond: return 1e6;
    }
    return 1;
  }
};

struct Row {
  std::string measure, value, target, verdict;
};

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

std::string cpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown CPU";
}

std::string osName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string v = line.substr(12);
      v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
      return v;
    }
  utsname u{};
  ::uname(&u);
  return u.sysname;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Medians {
  bool ok = false;
  double wallMs = 0, cpuMs = 0, rssKb = 0;
};

// Runs `argv` `runs` times (after `warmup` unmeasured runs); medians of each figure.
Medians measure(const std::vector<std::string>& argv, int warmup, int runs) {
  for (int i = 0; i < warmup; ++i) bench::runProcess(argv);
  if (runs == 0) return {true, 0, 0, 0};
  std::vector<double> wall, cpu, rss;
  for (int i = 0; i < runs; ++i) {
    auto r = bench::runProcess(argv);
    if (!r.ok) return {};
    wall.push_back(r.wallMs);
    cpu.push_back(r.cpuMs);
    rss.push_back(static_cast<double>(r.maxRssKb));
    std::fprintf(stderr, ".");
  }
  return {true, median(wall), median(cpu), median(rss)};
}

std::string verdict(bool ok) { return ok ? "met" : "MISSED"; }

// A frame benchmark's figure: the median run's time per frame (one iteration
// is a run of many frames).
template <class Result>
double frameUs(const Result& r) {
  auto it = r.counters.find("median_us");
  return it != r.counters.end() ? it->second : r.us;
}

void inProcessRows(const Collector& c, std::vector<Row>& rows) {
  auto get = [&](const std::string& name) -> const Collector::Result* {
    auto it = c.results.find(name);
    return it == c.results.end() || !it->second.error.empty() ? nullptr : &it->second;
  };
  for (int i = 0; i < 7; ++i)
    if (auto* r = get("scene_load/" + std::to_string(i)))
      rows.push_back({"scene " + std::to_string(i) + " (" + kSceneNames[i] + ") load", fmt("%.3f ms", r->us / 1000),
                      "< 2 ms", verdict(r->us < 2000)});
  for (int i = 0; i < 7; ++i)
    if (auto* r = get("frame/" + std::to_string(i)))
      rows.push_back({"scene " + std::to_string(i) + " (" + kSceneNames[i] + ") game work in a frame",
                      fmt("%.2f us", frameUs(*r)), "< 20 us", verdict(frameUs(*r) < 20)});
  if (auto* r = get("store_write")) {
    const double med = r->counters.count("median_us") ? r->counters.at("median_us") : r->us;
    const double p99 = r->counters.count("p99_us") ? r->counters.at("p99_us") : 0;
    rows.push_back({"store write (SQLite, WAL), median", fmt("%.1f us", med) + fmt(" (p99 %.1f us)", p99), "< 50 us",
                    verdict(med < 50)});
  }
  if (auto* r = get("level_game/0"))
    rows.push_back({"whole level game headless, memory store", fmt("%.2f ms", r->us / 1000), "-", ""});
  if (auto* r = get("level_game/1"))
    rows.push_back({"whole level game headless, SQLite store", fmt("%.2f ms", r->us / 1000), "-", ""});
  for (auto& [name, r] : c.results)
    if (!r.error.empty()) rows.push_back({name, "error: " + r.error, "", ""});
}

// The WebAssembly module (make web) beside the native figures: its size, its
// start-up under node and the game's work in a frame, each scene as natively.
void webRows(const Collector& c, std::vector<Row>& rows) {
  const std::string dir = TRIVIA_WEB_BUILD;
  if (dir.empty() || ::access((dir + "/trivia.wasm").c_str(), R_OK) != 0) {
    rows.push_back({"WebAssembly module", "not measured: no web build (make web)", "", ""});
    return;
  }
  const std::string out = (std::filesystem::temp_directory_path() / ("trivia-bench-web-" + std::to_string(::getpid())))
                              .string();
  const std::string cmd = "node " TRIVIA_WEB_BENCH " " + dir + " > " + out + " 2>&1";
  const int rc = std::system(cmd.c_str());
  std::map<std::string, double> v;
  std::ifstream in(out);
  std::string key, last;
  double value = 0;
  for (std::string line; std::getline(in, line); last = line) {
    std::istringstream words(line);
    if (words >> key >> value) v[key] = value;
  }
  std::filesystem::remove(out);
  if (rc != 0 || !v.count("size_gzip")) {
    rows.push_back({"WebAssembly module", "failed: " + last, "", "MISSED"});
    return;
  }
  rows.push_back({"module size (trivia.wasm), gzipped",
                  fmt("%.0f KB", v["size_gzip"] / 1024) + fmt(" (raw %.0f KB)", v["size_raw"] / 1024), "<= 200 KB",
                  verdict(v["size_gzip"] <= 200 * 1024)});
  rows.push_back({"module start-up: trivia-node answers its first command", fmt("%.0f ms", v["startup_ms"]) +
                      fmt(" (compile, instantiate and start: %.1f ms)", v["instantiate_ms"]), "-", ""});
  rows.push_back({"module start (trivia_start alone), under node", fmt("%.1f ms", v["start_ms"]) +
                      fmt(" (the process's first: %.1f ms)", v["start_first_ms"]), "-", ""});
  for (int i = 0; i < 7; ++i) {
    auto* native = c.results.count("frame/" + std::to_string(i)) ? &c.results.at("frame/" + std::to_string(i)) : nullptr;
    const std::string key = "frame_us." + std::to_string(i);
    if (!native || !native->error.empty() || !v.count(key) || frameUs(*native) <= 0) continue;
    // Timed apart, so a busy moment of the machine may fall on one side
    // only: the verdict is the paired table's, printed after this one.
    const double r = v[key] / frameUs(*native);
    rows.push_back({"scene " + std::to_string(i) + " (" + kSceneNames[i] + ") game work in a frame, module under node",
                    fmt("%.2f us", v[key]) + fmt(" vs native %.2f us", frameUs(*native)) + fmt(" = %.1fx", r),
                    "<= 2x native: see the paired table", ""});
  }
  // What the page pays per step: a frame and the change list it reads after it.
  for (int i = 0; i < 7; ++i) {
    const std::string key = "changes_us." + std::to_string(i);
    if (!v.count(key)) continue;
    rows.push_back({"scene " + std::to_string(i) + " (" + kSceneNames[i] + ") a frame and its change list, under node",
                    fmt("%.1f us", v[key]), "-", ""});
  }
}

void soakRow(std::vector<Row>& rows) {
  const std::string out = (std::filesystem::temp_directory_path() / ("trivia-bench-soak-" + std::to_string(::getpid())))
                              .string();
  const std::string cmd = std::string(TRIVIA_SOAK) + " --events 2000000 --seed 1 > " + out + " 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  std::filesystem::remove(out);
  const auto at = line.find(" events/s");
  const auto colon = line.rfind(": ", at);
  if (rc != 0 || at == std::string::npos || colon == std::string::npos) {
    rows.push_back({"soak, events per second", "failed: " + line, ">= 100000", "MISSED"});
    return;
  }
  const double perS = std::atof(line.substr(colon + 2, at - colon - 2).c_str());
  rows.push_back({"soak, events per second (2,000,000 events)", fmt("%.0f", perS), ">= 100000", verdict(perS >= 100000)});
}

void processRows(std::vector<Row>& rows) {
  bench::VirtualDisplay display;
  if (!display.ok()) {
    rows.push_back({"start-up, peak memory, idle CPU", "not measured: " + display.why(), "", ""});
    return;
  }
  // A returning player: a language is stored, so the first frame is the menu.
  const auto data = std::filesystem::temp_directory_path() / ("trivia-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  {
    const std::string seed = "printf 'set dil 2\\nquit\\n' | " + std::string(TRIVIA_BINARY) + " --driver --data-dir " +
                             data.string() + " > /dev/null 2>&1";
    if (std::system(seed.c_str()) != 0) rows.push_back({"start-up", "the driver could not store a language", "", ""});
  }
  const std::vector<std::string> bare1 = {TRIVIA_BARE_WINDOW};
  const std::vector<std::string> game1 = {TRIVIA_BINARY, "--frames", "1", "--data-dir", data.string()};
  if (::access(TRIVIA_BARE_WINDOW, X_OK) != 0) {
    rows.push_back({"start-up, peak memory", "not measured: no " TRIVIA_BARE_WINDOW, "", ""});
  } else {
    // Alternate the two, so a busy moment of the machine weighs on both alike.
    Medians bare, game;
    measure(bare1, 3, 0);
    measure(game1, 3, 0);
    std::vector<Medians> b, g;
    for (int i = 0; i < 15; ++i) {
      b.push_back(measure(bare1, 0, 1));
      g.push_back(measure(game1, 0, 1));
    }
    auto pick = [](const std::vector<Medians>& v) {
      Medians m{true, 0, 0, 0};
      std::vector<double> wall, cpu, rss;
      for (auto& x : v) {
        m.ok = m.ok && x.ok;
        wall.push_back(x.wallMs);
        cpu.push_back(x.cpuMs);
        rss.push_back(x.rssKb);
      }
      m.wallMs = median(wall);
      m.cpuMs = median(cpu);
      m.rssKb = median(rss);
      return m;
    };
    bare = pick(b);
    game = pick(g);
    if (!bare.ok || !game.ok) {
      rows.push_back({"start-up, peak memory", "a run failed", "", ""});
    } else {
      const double t = game.wallMs / bare.wallMs, m = game.rssKb / bare.rssKb;
      rows.push_back({"start-up to the first drawn frame (trivia --frames 1)",
                      fmt("%.1f ms", game.wallMs) + fmt(" vs bare %.1f ms", bare.wallMs) + fmt(" = %.2fx", t),
                      "<= 1.25x bare", verdict(t <= 1.25)});
      rows.push_back({"peak memory (trivia --frames 1)",
                      fmt("%.1f MB", game.rssKb / 1024) + fmt(" vs bare %.1f MB", bare.rssKb / 1024) + fmt(" = %.2fx", m),
                      "<= 1.5x bare", verdict(m <= 1.5)});
    }
  }
  const std::vector<std::string> bareLoop = {TRIVIA_BARE_LOOP, "600"};
  const std::vector<std::string> menu = {TRIVIA_BINARY, "--frames", "600", "--data-dir", data.string()};
  const Medians bare = measure(bareLoop, 0, 1);
  const Medians game = measure(menu, 0, 1);
  if (!bare.ok || !game.ok) {
    rows.push_back({"idle menu CPU", "a run failed", "", ""});
  } else {
    const double r = game.cpuMs / bare.cpuMs;
    rows.push_back({"CPU of the menu open 10 s (600 frames at 60/s)",
                    fmt("%.2f s", game.cpuMs / 1000) + fmt(" in %.1f s", game.wallMs / 1000) +
                        fmt(" vs bare loop %.2f s", bare.cpuMs / 1000) + fmt(" in %.1f s", bare.wallMs / 1000) +
                        fmt(" = %.2fx", r),
                    "<= 1.5x bare", verdict(r <= 1.5)});
    rows.push_back({"peak memory, menu open 10 s",
                    fmt("%.1f MB", game.rssKb / 1024) + fmt(" vs bare loop %.1f MB", bare.rssKb / 1024) +
                        fmt(" = %.2fx", game.rssKb / bare.rssKb),
                    "-", ""});
  }
  std::filesystem::remove_all(data);
}

void print(const std::vector<Row>& rows) {
  std::size_t w[3] = {7, 5, 6};
  for (auto& r : rows) {
    w[0] = std::max(w[0], r.measure.size());
    w[1] = std::max(w[1], r.value.size());
    w[2] = std::max(w[2], r.target.size());
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    std::printf("| %-*s | %-*s | %-*s | %-6s |\n", static_cast<int>(w[0]), a.c_str(), static_cast<int>(w[1]),
                b.c_str(), static_cast<int>(w[2]), c.c_str(), d.c_str());
  };
  line("measure", "value", "target", "");
  std::printf("|%s|%s|%s|--------|\n", std::string(w[0] + 2, '-').c_str(), std::string(w[1] + 2, '-').c_str(),
              std::string(w[2] + 2, '-').c_str());
  for (auto& r : rows) line(r.measure, r.value, r.target, r.verdict);
}

}  // namespace

namespace {

// The web build whose module is measured: TRIVIA_BENCH_WEB_BUILD if set (to
// compare two builds of the module side by side), else make bench's.
std::string webBuild() {
  const char* dir = std::getenv("TRIVIA_BENCH_WEB_BUILD");
  return dir && *dir ? dir : TRIVIA_WEB_BUILD;
}

// bench.mjs --serve under node, answering one timed run of a scene's game at
// a time over two pipes.
class ModuleRuns {
 public:
  ModuleRuns() {
    int toNode[2], fromNode[2];
    if (::pipe(toNode) != 0 || ::pipe(fromNode) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toNode[0], 0);
      ::dup2(fromNode[1], 1);
      ::close(toNode[1]);
      ::close(fromNode[0]);
      const std::string dir = webBuild();
      ::execlp("node", "node", TRIVIA_WEB_BENCH, dir.c_str(), "--serve", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(toNode[0]);
    ::close(fromNode[1]);
    to_ = ::fdopen(toNode[1], "w");
    from_ = ::fdopen(fromNode[0], "r");
    char line[64];
    ready_ = from_ && std::fgets(line, sizeof line, from_) && std::strncmp(line, "ready", 5) == 0;
  }
  ~ModuleRuns() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }
  double run(int scene) {  // microseconds per frame; 0 when node did not answer
    char line[64];
    std::fprintf(to_, "%d\n", scene);
    std::fflush(to_);
    return std::fgets(line, sizeof line, from_) ? std::atof(line) : 0;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool ready_ = false;
};

// Native and module runs of each scene's game alternate one by one (each
// side first in every other round), so that a busy moment of the shared
// machine falls on both alike; a pair's ratio is its module run over its
// native run.
int framesOnly(int rounds) {
  if (webBuild().empty() || ::access((webBuild() + "/trivia.wasm").c_str(), R_OK) != 0) {
    std::fprintf(stderr, "no web build (make web)\n");
    return 1;
  }
  // Both on this one processor (node inherits it): the other processors of a
  // shared machine come and go under load, and a process woken on another
  // one runs its first milliseconds slower.
  const int cpu = ::sched_getcpu();
  cpu_set_t one;
  CPU_ZERO(&one);
  if (cpu >= 0) CPU_SET(cpu, &one);
  if (cpu < 0 || ::sched_setaffinity(0, sizeof one, &one) != 0) std::fprintf(stderr, "(not pinned to one processor)\n");
  ModuleRuns module;
  if (!module.ready()) {
    std::fprintf(stderr, "bench.mjs --serve did not start\n");
    return 1;
  }
  std::vector<std::unique_ptr<bench::FrameRuns>> games;
  for (int i = 0; i < 7; ++i) {
    games.push_back(bench::FrameRuns::settled(i));
    if (!games.back()) {
      std::fprintf(stderr, "the scenes do not load\n");
      return 1;
    }
  }
  std::vector<std::vector<double>> native(7), web(7), ratio(7);
  for (int round = 0; round < rounds; ++round)
    for (int i = 0; i < 7; ++i) {
      double n = 0, m = 0;
      if (round % 2 == 0) n = games[i]->run(), m = module.run(i);
      else m = module.run(i), n = games[i]->run();
      if (n <= 0 || m <= 0) {
        std::fprintf(stderr, "no answer from the module\n");
        return 1;
      }
      native[i].push_back(n);
      web[i].push_back(m);
      ratio[i].push_back(m / n);
    }
  std::printf("The game's work in one frame, module under node against native: %d runs of %d frames a scene,\n"
              "native and module alternating run by run on processor %d; medians, and the ratio of the worst\n"
              "fifth of pairs\n",
              rounds, bench::kRunFrames, cpu);
  std::printf("| scene | module | native | ratio (median) | ratio (80th percentile) | <= 2x native |\n"
              "|---|---|---|---|---|---|\n");
  for (int i = 0; i < 7; ++i) {
    std::vector<double> r = ratio[i];
    std::sort(r.begin(), r.end());
    std::printf("| %d %s | %.4f us | %.4f us | %.2fx | %.2fx | %s |\n", i, kSceneNames[i], median(web[i]),
                median(native[i]), median(r), r[std::min(r.size() - 1, r.size() * 4 / 5)],
                verdict(median(r) <= 2).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool process = true;
  bool frames = false;
  int rounds = 15;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-process") == 0) process = false;
    else if (std::strcmp(argv[i], "--frames-only") == 0) frames = true;
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else args.push_back(argv[i]);
  }
  if (frames) return framesOnly(rounds);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  std::fprintf(stderr, "measuring");
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  std::vector<Row> rows;
  inProcessRows(collector, rows);
  soakRow(rows);
  webRows(collector, rows);
  if (process) processRows(rows);
  std::fprintf(stderr, "\n");

  std::printf("Machine: %u x %s, %s; %s %s build\n", std::thread::hardware_concurrency(), cpuModel().c_str(),
              osName().c_str(), TRIVIA_COMPILER, TRIVIA_BUILD_TYPE);
  print(rows);
  std::printf("\n");
  framesOnly(rounds);
  return 0;
}
