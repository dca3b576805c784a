/*
 * Composes a frame as a grid of cells that later calls paint over earlier ones. fill() lays a
 * ground and wipes letters, write() and frame() put glyphs on it through setLetter(), and line()
 * reads a row back. They share one rule: a wide letter takes two cells, the right one holding ch
 * 0, so overwriting either half must blank the other. write() and frame() clip before calling
 * setLetter(), which checks no bounds for the cell it is given.
 */
#include "frontends/text/Screen.h"

#include <algorithm>

#include "frontends/text/Palette.h"
#include "frontends/text/TextFit.h"

namespace terminal {

namespace glyph {
bool isLine(char32_t c) { return c >= 0x2500 && c <= 0x257F; }
char32_t doubled(char32_t c) {
  switch (c) {
    case kH: return kDH;
    case kV: return kDV;
    case kTL: return kDTL;
    case kTR: return kDTR;
    case kBL: return kDBL;
    case kBR: return kDBR;
    default: return c;
  }
}
}  // namespace glyph

void Screen::reset(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  cells_.assign(static_cast<std::size_t>(cols_) * rows_, Cell{});
}

void Screen::fill(const CellRect& r, const eng::Color& bg, const eng::Object* owner) {
  const CellRect c = r.intersect(bounds());
  for (int y = c.row; y < c.row + c.rows; ++y)
    for (int x = c.col; x < c.col + c.cols; ++x) {
      Cell& cell = at(x, y);
      // A ground still at alpha 0 has no known colour, so it is blended as black: half-transparent
      // white over it gives mid grey. The result has alpha 1 and no longer counts as the
      // terminal's own.
      const eng::Color under = cell.bg.a > 0 ? cell.bg : eng::Color{0, 0, 0, 1};
      cell = Cell{U' ', 0, kDefault, over(bg, under), 0, owner};
    }
  // A wide letter cut in half at the fill's edges is gone as a whole.
  for (int y = c.row; y < c.row + c.rows; ++y) {
    if (c.col > 0 && at(c.col - 1, y).ch != 0 && cellWidth(at(c.col - 1, y).ch) == 2) at(c.col - 1, y).ch = U' ';
    // The first column past the fill: ch 0 there means its left half was just wiped.
    const int right = c.col + c.cols;
    if (right < cols_ && at(right, y).ch == 0) at(right, y).ch = U' ';
  }
}

void Screen::claim(const CellRect& r, const eng::Object* owner) {
  const CellRect c = r.intersect(bounds());
  for (int y = c.row; y < c.row + c.rows; ++y)
    for (int x = c.col; x < c.col + c.cols; ++x) at(x, y).owner = owner;
}

void Screen::setLetter(int x, int y, char32_t ch, int width, const eng::Color& fg, uint8_t attrs,
                       const eng::Object* owner) {
  // Half of a wide letter left behind would show as garbage.
  if (at(x, y).ch == 0 && x > 0) at(x - 1, y).ch = U' ';
  if (x + 1 < cols_ && at(x + 1, y).ch == 0 && width == 1) at(x + 1, y).ch = U' ';
  Cell& cell = at(x, y);
  cell.ch = ch;
  cell.mark = 0;
  cell.fg = fg;
  cell.attrs = attrs;
  cell.owner = owner;
  if (width == 2) {
    // The caller must make sure that x + 1 is on the screen for a wide letter.
    Cell& right = at(x + 1, y);
    // The right half may land on the left half of another wide letter, whose own right half at x +
    // 2 would then be orphaned.
    if (x + 2 < cols_ && at(x + 2, y).ch == 0) at(x + 2, y).ch = U' ';
    right.ch = 0;
    right.mark = 0;
    right.fg = fg;
    right.attrs = attrs;
    right.owner = owner;
  }
}

int Screen::write(int col, int row, std::u32string_view text, const eng::Color& fg, uint8_t attrs,
                  const CellRect& clip, const eng::Object* owner) {
  const CellRect c = clip.intersect(bounds());
  // Text may start left of the clip and run into it, so the test uses the first column that could
  // show.
  if (!c.contains(std::max(col, c.col), row)) return 0;
  int x = col, written = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i];
    const int w = cellWidth(ch);
    if (w == 0) {
      // A mark rides on the letter before it; controls and invisible format
      // characters are dropped.
      const bool mark = ch >= 0x0300 && !(ch >= 0x2000 && ch <= 0x206F) && ch != 0xFEFF;
      int base = x - 1;
      if (mark && base >= c.col && base < c.col + c.cols && base >= col) {
        // x is already past the letter. After a wide one at column 4, x is 6 and base 5 holds ch
        // 0, so the letter is one further left.
        if (at(base, row).ch == 0 && base > c.col) --base;
        // The owner test keeps a mark off another object's letter when its own letter was clipped
        // away. A cell holds one mark, so a second replaces the first.
        if (at(base, row).owner == owner && at(base, row).ch != 0) at(base, row).mark = ch;
      }
      continue;
    }
    if (x >= c.col + c.cols) break;
    if (x >= c.col && x + w <= c.col + c.cols) {
      setLetter(x, row, ch, w, fg, attrs, owner);
      written += w;
    }
    // A wide letter cut by a clip edge is not drawn, yet still moves x, so the letters after it
    // keep their columns.
    x += w;
  }
  return written;
}

void Screen::frame(const CellRect& r, const eng::Color& fg, uint8_t attrs, const eng::Object* owner) {
  if (r.cols < 2 || r.rows < 2) return;
  const int x0 = r.col, y0 = r.row, x1 = r.col + r.cols - 1, y1 = r.row + r.rows - 1;
  auto put = [&](int x, int y, char32_t g) {
    // Clipping is per cell, so a frame partly off the screen still shows the rest of its edges.
    if (bounds().contains(x, y)) setLetter(x, y, g, 1, fg, attrs, owner);
  };
  for (int x = x0 + 1; x < x1; ++x) put(x, y0, glyph::kH), put(x, y1, glyph::kH);
  for (int y = y0 + 1; y < y1; ++y) put(x0, y, glyph::kV), put(x1, y, glyph::kV);
  put(x0, y0, glyph::kTL);
  put(x1, y0, glyph::kTR);
  put(x0, y1, glyph::kBL);
  put(x1, y1, glyph::kBR);
}

std::string Screen::line(int row) const {
  std::u32string s;
  if (row < 0 || row >= rows_) return {};
  for (int x = 0; x < cols_; ++x)
    if (char32_t ch = at(x, row).ch) {
      s.push_back(ch);
      if (at(x, row).mark) s.push_back(at(x, row).mark);
    }
  while (!s.empty() && s.back() == U' ') s.pop_back();
  return encodeUtf8(s);
}

std::string Screen::text() const {
  std::string out;
  for (int y = 0; y < rows_; ++y) out += line(y) + "\n";
  return out;
}

}  // namespace terminal
