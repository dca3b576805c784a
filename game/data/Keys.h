// Names of the saved-progress entries. They are written to players' devices,
// so renaming one loses everyone's progress for it.
#pragma once

#include <optional>
#include <string_view>

namespace anahtar {

inline constexpr std::string_view dil = "dil";
inline constexpr std::string_view altin = "altin";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view acikLeveller = "acikLeveller";
inline constexpr std::string_view skor1 = "skor1";
inline constexpr std::string_view skor2 = "skor2";
inline constexpr std::string_view skor3 = "skor3";

// Every key, in the order the driver's `store` command lists them.
inline constexpr std::string_view hepsi[] = {dil, altin, level, acikLeveller, skor1, skor2, skor3};

// Best-score key of level 1..3; survival and anything else keep no best score.
constexpr std::optional<std::string_view> skorAnahtari(int seviye) {
  switch (seviye) {
    case 1:
      return skor1;
    case 2:
      return skor2;
    case 3:
      return skor3;
    default:
      return std::nullopt;
  }
}

}  // namespace anahtar
