// The image assets as the window uses them: antialiased white shapes, and for
// the nine-slice ones a middle that stretches without changing the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Images.h"
#include "tools/imagegen/Shapes.h"

namespace {

class ImageShape : public testing::TestWithParam<assets::ImageSpec> {};

TEST_P(ImageShape, IsAnAntialiasedShapeOnATransparentGround) {
  const auto& image = GetParam();
  const auto alpha = imagegen::drawAlpha(image);
  ASSERT_EQ(alpha.size(), static_cast<std::size_t>(image.width * image.height));
  const auto clear = std::count(alpha.begin(), alpha.end(), 0);
  const auto solid = std::count(alpha.begin(), alpha.end(), 255);
  const auto edge = static_cast<long>(alpha.size()) - clear - solid;
  EXPECT_GT(solid, static_cast<long>(alpha.size()) / 10) << "too little of the shape is solid";
  EXPECT_GT(edge, 0) << "edges are not antialiased";
  EXPECT_LT(edge, static_cast<long>(alpha.size()) / 4) << "edges are blurred";
  // The corner of every image is clear: shapes stop short of the border.
  EXPECT_EQ(alpha[0], 0);
}

class NineSliceImage : public testing::TestWithParam<assets::ImageSpec> {};

TEST_P(NineSliceImage, MiddleStretchesWithoutChange) {
  const auto& image = GetParam();
  const auto alpha = imagegen::drawAlpha(image);
  const int w = image.width, h = image.height, s = image.slice;
  ASSERT_LT(2 * s, std::min(w, h));
  auto at = [&](int x, int y) { return alpha[static_cast<std::size_t>(y) * w + x]; };
  // Every row is constant across the middle columns and every column constant
  // down the middle rows, so stretching them draws the same shape, only longer.
  for (int y = 0; y < h; ++y)
    for (int x = s; x < w - s; ++x) ASSERT_EQ(at(x, y), at(s, y)) << image.name << " row " << y << " column " << x;
  for (int x = 0; x < w; ++x)
    for (int y = s; y < h - s; ++y) ASSERT_EQ(at(x, y), at(x, s)) << image.name << " column " << x << " row " << y;
  EXPECT_EQ(at(w / 2, h / 2), 255);
}

std::string nameOf(const testing::TestParamInfo<assets::ImageSpec>& info) { return info.param.name; }

std::vector<assets::ImageSpec> sliced() {
  std::vector<assets::ImageSpec> out;
  for (auto& s : assets::kImages)
    if (s.slice > 0) out.push_back(s);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Catalog, ImageShape, testing::ValuesIn(assets::kImages), nameOf);
INSTANTIATE_TEST_SUITE_P(Catalog, NineSliceImage, testing::ValuesIn(sliced()), nameOf);

#if TRIVIA_TESTS_IMAGES
TEST(ImageFiles, EveryCatalogImageIsGeneratedWhereTheGameLooks) {
  for (auto& image : assets::kImages) {
    const auto file = std::filesystem::path(TRIVIA_GENERATED_DIR) / "content/images" / (std::string(image.name) + ".png");
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
}
#endif

}  // namespace
