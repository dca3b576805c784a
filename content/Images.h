#pragma once
// The game's image assets, described once: plain white shapes with alpha,
// tinted by the colour of the image that shows them. tools/imagegen draws
// them from this table; the window front end reads it to know which images
// stretch by their middle (nine-slice: the corners keep their size, so a
// rounded button stays round at any width) and which keep their shape.

#include <string_view>

namespace assets {

struct ImageSpec {
  const char* name;  // the asset name scenes use; written as images/<name>.png
  int width, height;
  int slice;  // corner size in pixels of a nine-slice image, drawn as that many canvas units; 0: kept whole
  // A rounded rectangle's corner radius in pixels (its shape is that box, one
  // pixel in from the edges); 0: another shape. The page draws these as a
  // rounded box of the image's colour, with no mask to fetch and paint.
  int radius = 0;
};

inline constexpr ImageSpec kImages[] = {
    {"buton", 128, 128, 48, 40},   // rounded button
    {"panel", 128, 128, 44, 36},   // rounded card
    {"hucre", 64, 64, 20, 14},     // progress cell
    {"amblem", 512, 512, 0},   // the gun-barrel emblem
    {"kilit", 256, 256, 0},    // padlock
    {"ses", 256, 256, 0},      // speaker
    {"sessiz", 256, 256, 0},   // speaker, struck through
    {"altin", 256, 256, 0},    // a coin
};

inline const ImageSpec* findImage(std::string_view name) {
  for (auto& s : kImages)
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace assets
