#pragma once
// The portrait canvas on a grid of terminal cells. A cell is about twice as
// tall as it is wide, so the letterbox is taken in cells with the canvas'
// aspect stretched by the cell's shape; the game then keeps its 9:16 look.

#include "engine/core/Types.h"

namespace terminal {

// Height / width of a terminal cell when the terminal does not tell us.
inline constexpr float kCellAspect = 2.0f;
// The canvas' width / height when no scene has set the camera yet.
inline constexpr float kCanvasAspect = 9.0f / 16.0f;

// A block of cells: columns [col, col + cols), rows [row, row + rows).
struct CellRect {
  int col = 0, row = 0, cols = 0, rows = 0;

  bool empty() const { return cols <= 0 || rows <= 0; }
  bool contains(int c, int r) const { return c >= col && r >= row && c < col + cols && r < row + rows; }
  CellRect intersect(const CellRect& o) const;
  CellRect inset(int by) const { return {col + by, row + by, cols - 2 * by, rows - 2 * by}; }
  bool operator==(const CellRect&) const = default;
};

class CellMap {
 public:
  // A terminal of cols x rows cells showing a canvas of the given aspect
  // (width / height; 0 or less: 9:16) in cells of the given shape. With
  // `widen` above 1 the box takes up to that many times the canvas' width,
  // where the terminal has the columns: letters in cells do not shrink with
  // the canvas, so the extra width is room for whole lines of text.
  CellMap(int cols, int rows, float canvasAspect = kCanvasAspect, float cellAspect = kCellAspect, float widen = 1);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  const CellRect& box() const { return box_; }  // where the canvas lands, whole cells

  // The cells that a canvas rect covers: its corner and its size each rounded
  // to whole cells, at least one cell for a rect that is not empty.
  CellRect toCells(const eng::Rect& canvas) const;
  // The canvas point under the centre of a cell; outside the canvas for a
  // cell of the letterbox' margins.
  eng::Vec2 toCanvas(int col, int row) const;
  bool onCanvas(int col, int row) const { return box_.contains(col, row); }

 private:
  int cols_, rows_;
  CellRect box_;
};

}  // namespace terminal
