// The clock label's number format: one decimal, the language's separator,
// rounding on the clock's exact value.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "game/survival/ZamanYazisi.h"

namespace {

struct Durum {
  float saniye;
  char ayirac;
  const char* beklenen;
};

// The float written in each row is what the clock holds, so rows near a
// rounding edge say which side of it the stored value falls.
const Durum kDurumlar[] = {
    {60.0f, ',', "60,0"},
    {60.0f, '.', "60.0"},
    {59.9f, ',', "59,9"},
    {59.9f, '.', "59.9"},
    {59.25f, ',', "59,3"},   // an exact tie goes away from zero
    {59.75f, '.', "59.8"},
    {0.25f, '.', "0.3"},
    {0.05f, '.', "0.1"},     // stored as 0.0500000007: above the tie
    {0.35f, '.', "0.3"},     // stored as 0.3499999940: below the tie
    {0.15f, ',', "0,2"},     // stored as 0.1500000060
    {9.96f, ',', "10,0"},    // the carry reaches the whole seconds
    {99.95f, '.', "99.9"},   // stored as 99.9499969
    {99.96f, '.', "100.0"},
    {243.0f, ',', "243,0"},  // the longest a run can make the clock
    {0.04f, '.', "0.0"},
    {0.0f, ',', "0,0"},
    {-0.0f, ',', "0,0"},
    {-0.04f, ',', "0,0"},    // rounds to zero: no sign
    {-0.05f, ',', "-0,1"},
    {-0.25f, '.', "-0.3"},
    {-0.5f, ',', "-0,5"},
    {-0.5f, '.', "-0.5"},
    {-12.34f, '.', "-12.3"},
    {-99.96f, ',', "-100,0"},
    {1e10f, '.', "10000000000.0"},
    {1e17f, '.', "99999998430674944.0"},   // tenths below 10^18: written as a 64-bit integer
    {2e17f, ',', "199999996861349888,0"},  // tenths above: every digit of the exact value still
    {-1.2345678e25f, '.', "-12345678315064395976146944.0"},
    {FLT_MAX, '.', "340282346638528859811704183484516925440.0"},  // no integer overflow on the way
    {-FLT_MAX, ',', "-340282346638528859811704183484516925440,0"},
    {std::numeric_limits<float>::infinity(), '.', "∞"},
    {-std::numeric_limits<float>::infinity(), '.', "-∞"},
    {std::nanf(""), ',', "NaN"},
};

TEST(ZamanYazisi, OneDecimalRoundedOnTheExactValue) {
  for (const auto& d : kDurumlar)
    EXPECT_EQ(zamanYazisi(d.saniye, d.ayirac), d.beklenen) << "value " << d.saniye << " with '" << d.ayirac << "'";
}

TEST(ZamanYazisi, SeparatorFollowsTheLanguage) {
  const struct {
    int dil;
    char ayirac;
  } kDiller[] = {{1, ','}, {2, '.'}, {3, ','}, {4, ','}, {0, '.'}, {5, '.'}, {-1, '.'}};
  for (const auto& d : kDiller) EXPECT_EQ(ondalikAyiraci(d.dil), d.ayirac) << "language code " << d.dil;
}

}  // namespace
