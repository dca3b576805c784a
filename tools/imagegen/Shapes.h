#pragma once
// Draws the images of the catalogue as coverage masks: one alpha byte a pixel,
// antialiased by sampling each pixel on a grid. No SDL here, so the shapes can
// be checked without a display or an image library.

#include <cstdint>
#include <vector>

#include "content/Images.h"

namespace imagegen {

using assets::ImageSpec;

// Row-major alpha, image.width x image.height, 0 transparent .. 255 opaque.
std::vector<uint8_t> drawAlpha(const ImageSpec& image);

}  // namespace imagegen
