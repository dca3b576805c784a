#pragma once
// The game's work in one frame, as both builds time it: a returning player's
// game (the makeHost of GameBench.cpp) starts, runs one frame, loads a scene
// and lets it settle for 120 frames; then each run is 20,000 plain frames
// (nothing tapped, no drawing) in the same game, timed whole.
// bench/web/bench.mjs does the same in the module, frame for frame.

#include <memory>

namespace eng {
class Host;
}

namespace bench {

constexpr int kSettleFrames = 120;
constexpr int kLeadInFrames = 2000;  // untimed, before each run
constexpr int kRunFrames = 20000;
constexpr int kFrameRuns = 5;  // runs a figure is the median of

class FrameRuns {
 public:
  static std::unique_ptr<FrameRuns> settled(int scene);  // nullptr when the scenes do not load
  ~FrameRuns();
  double run();  // one run: microseconds per frame

 private:
  explicit FrameRuns(std::unique_ptr<eng::Host> host);
  std::unique_ptr<eng::Host> host_;
};

}  // namespace bench
