// Random::range gives the same draws for a seed on every standard library:
// the table below was worked out apart from this code, from mt19937_64's
// published algorithm and the multiply-and-reject mapping.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/platform/Random.h"

namespace {

TEST(RandomTest, SeedAndRangeGiveTheseDrawsEverywhere) {
  struct Case {
    uint64_t seed;
    int min, max;
    std::vector<int> draws;
  };
  const std::vector<Case> cases = {
      {1, 0, 15, {2, 2, 6, 0, 5, 13, 7, 1}},     // a level's pool
      {1, 0, 46, {6, 6, 20, 0, 16, 41, 21, 3}},  // survival's questions
      {2, 0, 3, {2, 2, 2, 2, 0, 0, 0, 0}},       // the removal joker's pick
      {20240601, 1, 7, {1, 2, 2, 6, 1, 5, 3, 4}},
      {7, -5, 5, {2, 4, -4, 3, -4, -5, 3, 4}},
      {42, INT_MIN, INT_MAX, {1095884668, 597135288, 1082955390, -1562196930}},
      // A span of 3 * 2^30 redraws a quarter of the outputs: the first and the
      // fifth output of seed 9 are drawn again.
      {9, -1610612736, 1610612736, {-1265737, 1206253364, 1056168843, -1553435663, 1289330919, -1137187259}},
      {3, 0, 1, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " [" << c.min << ", " << c.max << ")");
    eng::Random random(c.seed);
    std::vector<int> got;
    for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(random.range(c.min, c.max));
    EXPECT_EQ(got, c.draws);
  }
}

TEST(RandomTest, EmptyRangeGivesMinAndLeavesTheSequenceAlone) {
  eng::Random random(1), reference(1);
  EXPECT_EQ(random.range(4, 4), 4);
  EXPECT_EQ(random.range(9, 2), 9);
  EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(random.range(0, 15), reference.range(0, 15));
}

TEST(RandomTest, DrawsAreUnbiasedOverAWideSpan) {
  // Over [0, 3 * 2^30) the top 32 bits of an output cannot map evenly: plain
  // modulo makes the lowest third twice as likely, a multiply without the
  // redraw makes every third value twice as likely. Both would move these
  // shares from 1/3 to 1/2.
  constexpr int kDraws = 60000;
  constexpr int64_t kSpan = int64_t{3} << 30;
  eng::Random random(5);
  int lowThird = 0, multipleOfThree = 0;
  for (int i = 0; i < kDraws; ++i) {
    const int64_t v = int64_t{random.range(-1610612736, 1610612736)} + 1610612736;
    ASSERT_GE(v, 0);
    ASSERT_LT(v, kSpan);
    lowThird += v < kSpan / 3;
    multipleOfThree += v % 3 == 0;
  }
  EXPECT_NEAR(lowThird / double(kDraws), 1.0 / 3, 0.02);
  EXPECT_NEAR(multipleOfThree / double(kDraws), 1.0 / 3, 0.02);
}

TEST(RandomTest, SmallRangesReachEveryValueAndNeverTheUpperBound) {
  eng::Random random(11);
  for (int span : {1, 2, 3, 15, 46}) {
    std::vector<int> seen(span, 0);
    for (int i = 0; i < span * 200; ++i) {
      int v = random.range(-3, -3 + span);
      ASSERT_GE(v, -3);
      ASSERT_LT(v, -3 + span);
      ++seen[v + 3];
    }
    for (int k = 0; k < span; ++k) EXPECT_GT(seen[k], 100) << "value " << k - 3 << " of span " << span;
  }
}

}  // namespace
