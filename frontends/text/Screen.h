#pragma once
// One frame as the terminal will show it: a grid of cells, each with a letter,
// its colours and attributes, and the object that painted it last (so the
// controls know which buttons can be seen). Composed without curses, shown
// by the terminal front end, read by tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "frontends/text/Cells.h"

namespace eng {
class Object;
}

namespace terminal {

enum Attr : uint8_t { kBold = 1, kReverse = 2, kDim = 4 };

// Colours with alpha 0 are the terminal's own.
inline constexpr eng::Color kDefault{0, 0, 0, 0};

struct Cell {
  char32_t ch = U' ';  // 0: the right half of the wide letter to its left
  char32_t mark = 0;   // a combining mark drawn on the letter, or 0
  eng::Color fg = kDefault;
  eng::Color bg = kDefault;
  uint8_t attrs = 0;
  const eng::Object* owner = nullptr;  // looked at only while the frame is composed
};

// Line drawing. The terminal shows these through its own line set.
namespace glyph {
inline constexpr char32_t kH = U'─', kV = U'│', kTL = U'┌', kTR = U'┐', kBL = U'└', kBR = U'┘';
inline constexpr char32_t kDH = U'═', kDV = U'║', kDTL = U'╔', kDTR = U'╗', kDBL = U'╚', kDBR = U'╝';
bool isLine(char32_t c);
char32_t doubled(char32_t c);  // the double-line form of a single-line glyph; others unchanged
}  // namespace glyph

class Screen {
 public:
  Screen(int cols = 0, int rows = 0) { reset(cols, rows); }
  void reset(int cols, int rows);  // blank, in the terminal's colours

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  CellRect bounds() const { return {0, 0, cols_, rows_}; }
  Cell& at(int col, int row) { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }
  const Cell& at(int col, int row) const { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }

  // Paints the cells (inside the screen) with a colour over what they show and
  // wipes their letters: what lies beneath is covered.
  void fill(const CellRect& r, const eng::Color& bg, const eng::Object* owner);
  // Marks the cells as showing `owner` without changing how they look: a
  // button is pressed anywhere on its face.
  void claim(const CellRect& r, const eng::Object* owner);
  // Writes a line of letters from (col, row), none outside `clip`; keeps
  // the background. Returns the cells written.
  int write(int col, int row, std::u32string_view text, const eng::Color& fg, uint8_t attrs, const CellRect& clip,
            const eng::Object* owner);
  // A frame of lines around the edge of `r` (at least 2 x 2 cells).
  void frame(const CellRect& r, const eng::Color& fg, uint8_t attrs, const eng::Object* owner);

  // What a row reads, as UTF-8, trailing spaces dropped (for tests and logs).
  std::string line(int row) const;
  std::string text() const;  // every row, each ending in '\n'

 private:
  void setLetter(int col, int row, char32_t ch, int width, const eng::Color& fg, uint8_t attrs,
                 const eng::Object* owner);

  int cols_ = 0, rows_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace terminal
