// soundgen OUT_DIR
//
// Writes OUT_DIR/click.wav and OUT_DIR/music.wav. A file that cannot be
// written stops the build with its name on stderr.
#include <filesystem>
#include <iostream>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Wav.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: soundgen OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::pair<const char*, std::vector<float>> sounds[] = {
      {"click.wav", soundgen::makeClick()},
      {"music.wav", soundgen::makeMusic()},
  };
  for (auto& [name, samples] : sounds) {
    const auto path = (dir / name).string();
    if (!soundgen::writeFile(path, soundgen::encodeWav(samples, soundgen::kRate))) {
      std::cerr << "soundgen: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
