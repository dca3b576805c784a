#pragma once
// Random integers for the game, seedable so a test or the driver can replay a run.
//
// One seed gives the same draws with every C++ standard library: the generator
// is mt19937_64, whose output the language fixes, and range() maps that output
// to the range itself (the library's distributions differ from one library to
// the next).

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = std::random_device{}()) : rng_(seed) {}
  void seed(uint64_t s) { rng_.seed(s); }

  // A value in [min, max): the upper bound is never drawn. An empty range gives
  // min and uses no output of the generator.
  int range(int min, int max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + below(span));
  }

 private:
  // Unbiased draw from [0, span), span > 0: Lemire's multiply-and-reject on
  // the top 32 bits of each output. A product whose low half falls under
  // 2^32 mod span would favour some values, so it is drawn again.
  uint32_t below(uint32_t span) {
    uint64_t product = uint64_t{next32()} * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
      const uint32_t threshold = static_cast<uint32_t>(-span) % span;
      while (low < threshold) {
        product = uint64_t{next32()} * span;
        low = static_cast<uint32_t>(product);
      }
    }
    return static_cast<uint32_t>(product >> 32);
  }
  uint32_t next32() { return static_cast<uint32_t>(rng_() >> 32); }

  std::mt19937_64 rng_;
};

}  // namespace eng
