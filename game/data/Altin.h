#pragma once
// Gold arithmetic shared by the level game and the rewarded placement. The
// balance is a 32-bit store value: a player who keeps watching adverts must
// end up at the ceiling, not wrapped round to a negative balance.

#include <cstdint>
#include <limits>

namespace altin {

inline constexpr int32_t kDogruCevap = 2;   // per correct answer, and given back after a skip
inline constexpr int32_t kCevapEle = 25;    // removal joker
inline constexpr int32_t kSoruGec = 50;     // skip joker
inline constexpr int32_t kOdul = 20;        // per rewarded advert watched

// bakiye + miktar, held within the 32-bit range.
constexpr int32_t ekle(int32_t bakiye, int32_t miktar) {
  const int64_t toplam = static_cast<int64_t>(bakiye) + miktar;
  if (toplam > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (toplam < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(toplam);
}

}  // namespace altin
