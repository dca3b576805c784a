// imagegen OUT_DIR
//
// Writes OUT_DIR/<name>.png for every image of the catalogue: white pixels
// whose alpha is the shape's coverage. Runs headless: it only draws into
// surfaces, so it needs no display. A file that cannot be written stops the
// build with its name on stderr.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <iostream>

#include "tools/imagegen/Catalog.h"
#include "tools/imagegen/Shapes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: imagegen OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (auto& image : imagegen::kImages) {
    const auto alpha = imagegen::drawAlpha(image);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
      std::cerr << "imagegen: " << SDL_GetError() << "\n";
      return 1;
    }
    // Straight alpha over white everywhere, transparent pixels included, so a
    // linearly filtered edge never darkens towards black.
    for (int y = 0; y < image.height; ++y) {
      auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
      for (int x = 0; x < image.width; ++x) {
        uint8_t* p = row + 4 * x;
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha[static_cast<std::size_t>(y) * image.width + x];
      }
    }
    const auto path = (dir / (std::string(image.name) + ".png")).string();
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
      std::cerr << "imagegen: cannot write " << path << ": " << SDL_GetError() << "\n";
      return 1;
    }
  }
  return 0;
}
