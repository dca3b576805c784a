#pragma once
// Random integers for the game, seedable so a test or the driver can replay a run.

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = std::random_device{}()) : rng_(seed) {}
  void seed(uint64_t s) { rng_.seed(s); }
  // A value in [min, max): the upper bound is never drawn. An empty range gives min.
  int range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(rng_);
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace eng
