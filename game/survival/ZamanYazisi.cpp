#include "game/survival/ZamanYazisi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The decimal digits of a double of 2^53 or more (so a whole one), exactly: its
// 53-bit mantissa doubled up by its exponent, digit by digit. No run gets
// the clock there; written so, the WebAssembly module carries no tables for
// printing doubles (the library's to_chars for a double brings 100 KB of
// them, 45 KB of every first start's download).
std::string wholeDigits(double whole) {
  int exponent = 0;
  const double fraction = std::frexp(whole, &exponent);  // whole = fraction * 2^exponent
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  std::string digits;  // least significant first
  for (; mantissa; mantissa /= 10) digits += static_cast<char>('0' + mantissa % 10);
  for (int i = 53; i < exponent; ++i) {
    int carry = 0;
    for (char& d : digits) {
      const int twice = (d - '0') * 2 + carry;
      d = static_cast<char>('0' + twice % 10);
      carry = twice / 10;
    }
    if (carry) digits += '1';
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

char ondalikAyiraci(int dil) {
  switch (dil) {
    case 1:
    case 3:
    case 4: return ',';
    default: return '.';
  }
}

std::string zamanYazisi(float saniye, char ayirac) {
  if (std::isnan(saniye)) return "NaN";
  if (std::isinf(saniye)) return saniye < 0 ? "-∞" : "∞";
  // A float times ten is exact in a double (24 + 4 bits of mantissa), so the
  // rounding sees the true value and a tie is a real tie (59.25, 0.75).
  const double onda = std::round(static_cast<double>(saniye) * 10.0);
  char buf[64];
  // The clock is drawn every frame: a whole number that fits 64 bits is
  // written as one, which is cheaper (and reads the same) on every platform.
  const double tenths = std::fabs(onda);
  std::string rakamlar = tenths < 1e18
      ? std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(tenths)).ptr)
      : wholeDigits(tenths);
  if (rakamlar.size() < 2) rakamlar.insert(0, 2 - rakamlar.size(), '0');

  std::string metin;
  if (onda < 0) metin += '-';
  metin.append(rakamlar, 0, rakamlar.size() - 1);
  metin += ayirac;
  metin += rakamlar.back();
  return metin;
}
