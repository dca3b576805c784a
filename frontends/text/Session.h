#pragma once
// One game played in a terminal, without the terminal: keys and clicks in,
// frames run, screens out. The curses front end feeds it; tests drive it by
// hand with frames of their own length.
//
// Keys: Tab / Shift-Tab and the arrows move the focus between the buttons that
// can be reached, Enter (or Space) taps the focused one; A..D and 1..4 tap the
// shown answer buttons "A".."D"; Escape or Backspace is the back key. While an
// advert shows, Enter or Escape (or a click on its close box) closes it once
// eng::ads::HouseAdvert lets it close, and nothing reaches the game.
//
// A terminal cannot open a web page for the player, so an address the game
// asks to open (more games) is shown at the foot of the screen for a while.

#include <optional>
#include <string>

#include "engine/ads/HouseAdvert.h"
#include "engine/core/Engine.h"
#include "frontends/text/Cells.h"
#include "frontends/text/Compose.h"

namespace terminal {

inline constexpr int kMinCols = 40;  // the smallest terminal the game is laid out for
inline constexpr int kMinRows = 24;
inline constexpr double kNoticeSeconds = 8;

enum class Key { Letter, Tab, BackTab, Up, Down, Left, Right, Enter, Back };
struct KeyPress {
  Key key = Key::Letter;
  char32_t letter = 0;  // for Key::Letter
};

class Session {
 public:
  explicit Session(eng::Engine& engine) : engine_(engine) {}

  // The terminal's size in cells, and a cell's height / width.
  void resize(int cols, int rows, float cellAspect = kCellAspect);
  bool tooSmall() const { return cols_ < kMinCols || rows_ < kMinRows; }

  void press(const KeyPress& key);
  void click(int col, int row);
  bool inputWaiting() const { return input_.tap.has_value() || input_.back; }

  // Runs one frame of `seconds` with the input gathered since the last one and
  // composes what it shows. Below the smallest size the game stands still and
  // only the notice is drawn.
  void frame(double seconds);

  const Screen& screen() const { return shown_.screen; }
  const Composed& composed() const { return shown_; }
  const std::string& focus() const { return focus_; }
  bool unicode = true;  // the terminal shows UTF-8

 private:
  void draw();
  void moveFocus(Key key);

  eng::Engine& engine_;
  int cols_ = 0, rows_ = 0;
  float cellAspect_ = kCellAspect;
  Composed shown_;
  std::string focus_;
  int scene_ = -1;  // the scene drawn last
  eng::FrameInput input_;
  eng::ads::HouseAdvert ad_;
  std::string notice_;      // the last address the game asked to open
  double noticeLeft_ = 0;   // seconds it stays on screen
};

// The next focus among `buttons` from the one at `current` (-1: none) for a
// Tab, Shift-Tab or arrow key: Tab and Shift-Tab go round in drawing order, an
// arrow goes to the nearest button that way and stays put when there is none.
int nextFocus(const std::vector<ButtonSpot>& buttons, int current, Key key);

}  // namespace terminal
