// The canvas on the terminal's grid: where the letterbox lands for terminals
// of every shape, which cells a rect covers, and where a cell points back to.

#if TRIVIA_HAVE_TERMINAL

#include <gtest/gtest.h>

#include "frontends/text/Cells.h"

namespace terminal {
namespace {

struct BoxCase {
  const char* name;
  int cols, rows;
  float cellAspect;
  CellRect box;
};

class LetterboxInCells : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxInCells, KeepsThePortraitShapeInWholeCentredCells) {
  const BoxCase& c = GetParam();
  CellMap map(c.cols, c.rows, 9.0f / 16.0f, c.cellAspect);
  EXPECT_EQ(map.box(), c.box);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, LetterboxInCells,
    ::testing::Values(
        // 60 cells wide would be 53 rows at 9:16 in cells twice as tall: the height rules.
        BoxCase{"Pane60x40", 60, 40, 2.0f, {7, 0, 45, 40}},
        BoxCase{"Smallest40x24", 40, 24, 2.0f, {6, 0, 27, 24}},
        BoxCase{"Wide200x50", 200, 50, 2.0f, {72, 0, 56, 50}},
        // Narrow and tall: the width rules and the canvas is centred top to bottom.
        BoxCase{"Tall30x80", 30, 80, 2.0f, {0, 27, 30, 26}},
        // Square cells (a terminal that says so in pixels) make the canvas narrower.
        BoxCase{"SquareCells", 60, 40, 1.0f, {19, 0, 22, 40}},
        BoxCase{"NoTerminal", 0, 0, 2.0f, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellMap, CameraAspectOfZeroMeansTheGamesOwnShape) {
  EXPECT_EQ(CellMap(60, 40, 0.0f).box(), CellMap(60, 40, 9.0f / 16.0f).box());
}

struct RectCase {
  const char* name;
  eng::Rect canvas;
  CellRect cells;
};

class RectToCells : public ::testing::TestWithParam<RectCase> {};

// On 60 x 40 the canvas is 45 x 40 cells from column 7: 24 canvas units a
// column, 48 a row.
TEST_P(RectToCells, OnASixtyByFortyPane) {
  CellMap map(60, 40);
  EXPECT_EQ(map.toCells(GetParam().canvas), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, RectToCells,
    ::testing::Values(RectCase{"WholeCanvas", {0, 0, 1080, 1920}, {7, 0, 45, 40}},
                      RectCase{"OnCellEdges", {240, 480, 480, 144}, {17, 10, 20, 3}},
                      // 190/24 = 7.9 -> 8, 700/24 = 29.2 -> 29, 930/48 = 19.4 -> 19, 150/48 = 3.1 -> 3
                      RectCase{"MenuButton", {190, 930, 700, 150}, {15, 19, 29, 3}},
                      // A sliver still gets a cell, so a thin label or cell shows.
                      RectCase{"Sliver", {0, 0, 1, 1}, {7, 0, 1, 1}},
                      RectCase{"EmptyWidth", {100, 100, 0, 300}, {7, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellMap, RectsOfOneSizeKeepOneSizeWherever) {
  // Rounding place and size apart: a column of equal buttons is equal on the grid.
  CellMap map(60, 40);
  for (float y : {700.f, 920.f, 1140.f, 1360.f}) {
    const CellRect r = map.toCells({190, y, 700, 160});
    EXPECT_EQ(r.rows, 3) << y;
    EXPECT_EQ(r.cols, 29) << y;
  }
}

TEST(CellMap, ACellPointsAtTheCanvasUnderItsCentre) {
  CellMap map(60, 40);
  const eng::Vec2 first = map.toCanvas(7, 0);
  EXPECT_FLOAT_EQ(first.x, 12);
  EXPECT_FLOAT_EQ(first.y, 24);
  const eng::Vec2 last = map.toCanvas(51, 39);
  EXPECT_FLOAT_EQ(last.x, 1080 - 12);
  EXPECT_FLOAT_EQ(last.y, 1920 - 24);
  // The margins are off the canvas.
  EXPECT_FALSE(map.onCanvas(6, 10));
  EXPECT_FALSE(map.onCanvas(52, 10));
  EXPECT_TRUE(map.onCanvas(7, 10));
  EXPECT_LT(map.toCanvas(6, 10).x, 0);
}

TEST(CellRect, IntersectAndInset) {
  const CellRect a{0, 0, 10, 5}, b{8, 3, 10, 10};
  EXPECT_EQ(a.intersect(b), (CellRect{8, 3, 2, 2}));
  EXPECT_TRUE(a.intersect({20, 20, 1, 1}).empty());
  EXPECT_EQ(a.inset(1), (CellRect{1, 1, 8, 3}));
}

}  // namespace
}  // namespace terminal

#endif
