// imagegen OUT_DIR
// imagegen --web SITE_DIR
//
// Writes OUT_DIR/<name>.png for every image of the catalogue: white pixels
// whose alpha is the shape's coverage. With --web, writes what the browser
// page adds to them: the home-screen icons (SITE_DIR/icons/) and
// SITE_DIR/images/images.css, which tells the page how each image stretches,
// as the window does (from the same catalogue). Runs headless: it only draws
// into surfaces, so it needs no display. A file that cannot be written stops
// the build with its name on stderr.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "content/Images.h"
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Shapes.h"

namespace {

bool savePng(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::cerr << "imagegen: " << SDL_GetError() << "\n";
    return false;
  }
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                rgba.data() + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) std::cerr << "imagegen: cannot write " << path << ": " << SDL_GetError() << "\n";
  return ok;
}

int writeImages(const std::filesystem::path& dir) {
  for (auto& image : assets::kImages) {
    const auto alpha = imagegen::drawAlpha(image);
    // Straight alpha over white everywhere, transparent pixels included, so a
    // linearly filtered edge never darkens towards black.
    std::vector<uint8_t> rgba(alpha.size() * 4, 255);
    for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    if (!savePng(rgba, image.width, image.height, (dir / (std::string(image.name) + ".png")).string())) return 1;
  }
  return 0;
}

// The page tints an image by masking a coloured box with it: a nine-slice
// image keeps its corners at `slice` canvas units, the others keep their shape,
// centred, as large as the box allows. A rounded rectangle is no mask at all
// but the box itself, rounded (one canvas unit in, as the image draws it): the
// browser has no image to fetch, decode and mask with as the page starts.
int writeWeb(const std::filesystem::path& site) {
  std::error_code ec;
  std::filesystem::create_directories(site / "icons", ec);
  std::filesystem::create_directories(site / "images", ec);
  for (auto& icon : imagegen::kIcons)
    if (!savePng(imagegen::drawIcon(icon), icon.size, icon.size, (site / "icons" / icon.file).string())) return 1;
  const auto cssPath = site / "images" / "images.css";
  std::ofstream css(cssPath);
  css << "/* Written by imagegen from its catalogue: how each image asset stretches. */\n";
  for (auto& image : assets::kImages) {
    const std::string url = std::string("url(") + image.name + ".png)";
    css << ".asset-" << image.name << " {";
    if (image.radius > 0)
      css << " inset: 1px; border-radius: " << image.radius << "px;";
    else if (image.slice > 0)
      css << " -webkit-mask-box-image: " << url << ' ' << image.slice << " fill / " << image.slice << "px stretch;";
    else
      css << " -webkit-mask: " << url << " center / contain no-repeat; mask: " << url << " center / contain no-repeat;";
    css << " }\n";
  }
  css.close();
  if (!css) {
    std::cerr << "imagegen: cannot write " << cssPath.string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool web = argc == 3 && std::strcmp(argv[1], "--web") == 0;
  if (argc != 2 && !web) {
    std::cerr << "usage: imagegen OUT_DIR | imagegen --web SITE_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[argc - 1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return web ? writeWeb(dir) : writeImages(dir);
}
