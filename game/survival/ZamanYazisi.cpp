#include "game/survival/ZamanYazisi.h"

#include <charconv>
#include <cmath>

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
  const auto son = tenths < 1e18 ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(tenths)).ptr
                                 : std::to_chars(buf, buf + sizeof buf, tenths, std::chars_format::fixed, 0).ptr;
  std::string rakamlar(buf, son);
  if (rakamlar.size() < 2) rakamlar.insert(0, 2 - rakamlar.size(), '0');

  std::string metin;
  if (onda < 0) metin += '-';
  metin.append(rakamlar, 0, rakamlar.size() - 1);
  metin += ayirac;
  metin += rakamlar.back();
  return metin;
}
