/*
 * Turns float samples into the bytes of a WAV file and back, and saves bytes to disk. The encoder
 * emits a fixed 44-byte header and then the samples, low byte first, and get reads numbers in that
 * same order. The decoder walks the chunks rather than assuming that layout, and returns at the
 * first data chunk it accepts.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace soundgen {

namespace {

void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}
// Does no bounds check, so callers must check the range first. The unsigned cast stops bytes from
// 0x80 up sign-extending over the higher ones.
uint32_t get(const std::string& in, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}

}  // namespace

std::string encodeWav(const std::vector<float>& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts all that follows this field: the 44-byte header less its first 8, plus the samples.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);  // the PCM format block
  put16(out, 1);   // PCM
  put16(out, 1);   // mono
  put32(out, static_cast<uint32_t>(rate));
  put32(out, static_cast<uint32_t>(rate) * 2);  // bytes a second
  put16(out, 2);                                // bytes a frame
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the result within 16 bits: 1.0 gives 32767 and -1.0 gives -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

std::optional<DecodedWav> decodeWav(const std::string& in) {
  if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0) return std::nullopt;
  DecodedWav wav;
  std::size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= in.size()) {
    const std::string id = in.substr(at, 4);
    const std::size_t size = get(in, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > in.size()) return std::nullopt;
    if (id == "fmt ") {
      if (size < 16 || get(in, body, 2) != 1) return std::nullopt;  // PCM only
      wav.channels = static_cast<int>(get(in, body + 2, 2));
      wav.rate = static_cast<int>(get(in, body + 4, 4));
      wav.bits = static_cast<int>(get(in, body + 14, 2));
      if (wav.channels < 1 || wav.bits != 16) return std::nullopt;
      haveFormat = true;
    } else if (id == "data") {
      // The frame size comes from the channel count, so the format must precede the data.
      if (!haveFormat) return std::nullopt;
      const std::size_t frame = 2 * static_cast<std::size_t>(wav.channels);
      // Reads two bytes a frame, the first channel; a partial last frame is dropped.
      for (std::size_t i = body; i + frame <= body + size; i += frame)
        wav.samples.push_back(static_cast<int16_t>(get(in, i, 2)) / 32768.0f);
      return wav;
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes, so a late write error still shows in the result.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace soundgen
