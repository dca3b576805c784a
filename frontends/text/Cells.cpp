#include "frontends/text/Cells.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Layout.h"

namespace terminal {

CellRect CellRect::intersect(const CellRect& o) const {
  const int c0 = std::max(col, o.col), r0 = std::max(row, o.row);
  const int c1 = std::min(col + cols, o.col + o.cols), r1 = std::min(row + rows, o.row + o.rows);
  if (c1 <= c0 || r1 <= r0) return {c0, r0, 0, 0};
  return {c0, r0, c1 - c0, r1 - r0};
}

CellMap::CellMap(int cols, int rows, float canvasAspect, float cellAspect, float widen)
    : cols_(std::max(cols, 0)), rows_(std::max(rows, 0)) {
  if (canvasAspect <= 0) canvasAspect = kCanvasAspect;
  if (cellAspect <= 0) cellAspect = kCellAspect;
  // In cells the canvas is cellAspect times wider than it looks.
  const eng::Rect box = eng::letterbox(static_cast<float>(cols_), static_cast<float>(rows_), canvasAspect * cellAspect);
  // Whole cells, centred: a canvas edge on a cell edge keeps every rect's
  // rounding the same wherever it sits.
  const int w = std::min(cols_, static_cast<int>(std::floor(box.w * std::max(widen, 1.0f) + 1e-3f)));
  const int h = std::min(rows_, static_cast<int>(std::floor(box.h + 1e-3f)));
  box_ = {(cols_ - w) / 2, (rows_ - h) / 2, w, h};
}

CellRect CellMap::toCells(const eng::Rect& c) const {
  if (box_.empty() || c.w <= 0 || c.h <= 0) return {box_.col, box_.row, 0, 0};
  const float sx = box_.cols / eng::kCanvasWidth, sy = box_.rows / eng::kCanvasHeight;
  // Both the place and the size round to whole cells, so rects of one size
  // (a column of buttons) keep one size on the grid.
  auto cells = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
  const int c0 = cells(c.x * sx), r0 = cells(c.y * sy);
  const int c1 = c0 + std::max(1, cells(c.w * sx)), r1 = r0 + std::max(1, cells(c.h * sy));
  return {box_.col + c0, box_.row + r0, c1 - c0, r1 - r0};
}

eng::Vec2 CellMap::toCanvas(int col, int row) const {
  if (box_.empty()) return {-1, -1};
  const eng::Rect box{static_cast<float>(box_.col), static_cast<float>(box_.row), static_cast<float>(box_.cols),
                      static_cast<float>(box_.rows)};
  return eng::screenToCanvas({col + 0.5f, row + 0.5f}, box);
}

}  // namespace terminal
