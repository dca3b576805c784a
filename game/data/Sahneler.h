#pragma once
// The scene table by build index: the contract between the code and the
// scene files in content/scenes.

namespace sahne {

inline constexpr int kMenü = 0;      // named "Menü"
inline constexpr int kOyunModu = 1;  // named "OyunModu"
inline constexpr int kLeveller = 2;  // level selection
inline constexpr int kOyun = 3;      // level play
inline constexpr int kSurvival = 4;
inline constexpr int kDiller = 5;    // language choice
inline constexpr int kMarket = 6;

inline constexpr const char* kMenüAdı = "Menü";
inline constexpr const char* kOyunModuAdı = "OyunModu";

}  // namespace sahne
