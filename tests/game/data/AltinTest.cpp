/*
 * Checks that altin::ekle adds a signed amount to a balance and stops at the int32_t limits
 * instead of wrapping.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/data/Altin.h"

namespace {

TEST(AltinTest, AddingHoldsTheBalanceWithin32Bits) {
  struct Case {
    int32_t bakiye, miktar, want;
  };
  // INT32_MAX - 20 plus 20 lands exactly on the limit; INT32_MAX - 19 would pass it by one and is
  // held there.
  const Case cases[] = {
      {100, 20, 120},
      {50, -50, 0},
      {INT32_MAX - 20, 20, INT32_MAX},
      {INT32_MAX - 19, 20, INT32_MAX},
      {INT32_MAX, 2, INT32_MAX},
      {INT32_MIN + 10, -25, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(altin::ekle(c.bakiye, c.miktar), c.want) << c.bakiye << " + " << c.miktar;
}

}  // namespace
