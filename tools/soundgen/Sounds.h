#pragma once
// The game's two sounds, synthesised from nothing but arithmetic, so the
// build downloads no asset and every build makes the same bytes.

#include <vector>

namespace soundgen {

inline constexpr int kRate = 22050;            // mono; small files, plenty for a phone speaker
inline constexpr double kClickSeconds = 0.030;
inline constexpr double kMusicSeconds = 32.0;  // 16 bars at 120 beats a minute

// A soft "tock" for every button: no step at its start, silent at its end.
std::vector<float> makeClick(int rate = kRate);

// The music loop: a minor-key surf bass line, a soft kick, brushed hi-hat, a
// tremolo pad and a sparse chromatic lead with echo. Every note's tail and the
// echo wrap around the end, so the loop joins itself without a seam.
std::vector<float> makeMusic(int rate = kRate);

}  // namespace soundgen
