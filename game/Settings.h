#pragma once
// Build settings the game is shipped with (CMake cache variables).

namespace ayar {

inline constexpr const char* kGecisBirimi = TRIVIA_AD_UNIT_INTERSTITIAL;  // interstitial ad unit id
inline constexpr const char* kOdulluBirimi = TRIVIA_AD_UNIT_REWARDED;     // rewarded ad unit id
inline constexpr const char* kDigerOyunlar = TRIVIA_MORE_GAMES_URL;       // store page of our other games

}  // namespace ayar
