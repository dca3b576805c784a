#pragma once
// 16-bit PCM WAV, mono: the one format the game's sounds ship in. Every SDL
// build reads it without a decoder library.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

// Samples are -1..1 (clamped); the result is a whole RIFF/WAVE file.
std::string encodeWav(const std::vector<float>& samples, int rate);

struct DecodedWav {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<float> samples;  // the first channel, -1..1
};
// Reads back what encodeWav writes (and any plain PCM WAV); nullopt when the
// bytes are not one.
std::optional<DecodedWav> decodeWav(const std::string& bytes);

bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace soundgen
