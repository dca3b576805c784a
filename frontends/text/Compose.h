#pragma once
// Draws one frame of the game into a Screen: every shown object in drawing
// order, images as coloured areas, buttons as framed boxes with their caption,
// texts wrapped in their rects, and the advert over all of it.

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/HouseAdvert.h"
#include "engine/core/Language.h"
#include "engine/core/Types.h"
#include "frontends/text/Cells.h"
#include "frontends/text/Palette.h"
#include "frontends/text/Screen.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace terminal {

struct DrawRequest {
  std::string focus;           // path of the button the player wants focused
  std::optional<eng::ads::HouseAdvert::View> ad;  // an advert covers the screen
  std::string notice;          // a line for the player at the foot of the screen, or ""
  bool unicode = true;         // the terminal shows UTF-8 (else "..." for "…")
  eng::Language language = eng::Language::English;  // the player's: what the advert says
};

// A button the player can reach: shown, interactable and not wholly covered.
struct ButtonSpot {
  std::string path;
  eng::Rect canvas;  // where a tap on it lands
  CellRect cells;
};

struct Composed {
  Screen screen;
  std::vector<ButtonSpot> buttons;  // in drawing order
  std::vector<int> buttonAt;        // per cell, row by row: the index in `buttons` it shows, or -1
  std::string focus;                // the focused button's path; "" when there is none
  CellRect adClose;                 // the advert's close box; empty when it cannot be closed

  // The button a cell shows, or nullptr.
  const ButtonSpot* buttonAtCell(int col, int row) const {
    if (col < 0 || row < 0 || col >= screen.cols() || row >= screen.rows() || buttonAt.empty()) return nullptr;
    const int i = buttonAt[static_cast<std::size_t>(row) * screen.cols() + col];
    return i >= 0 ? &buttons[static_cast<std::size_t>(i)] : nullptr;
  }
};

// Composes the current scene of `engine` as `map` places it. The focus stays
// where it was asked for while that button can be reached, else it goes to the
// first button that can.
void compose(const eng::Engine& engine, const CellMap& map, const DrawRequest& request, Composed& out);

// The notice drawn instead of the game when the terminal is below its size.
void composeTooSmall(int cols, int rows, int minCols, int minRows, Composed& out,
                     eng::Language language = eng::Language::English);

}  // namespace terminal
