#pragma once
// The game's RGBA colours in the terminal's palette: the nearest of the eight
// standard colours, or of the 240 fixed colours of a 256-colour terminal (the
// sixteen system colours are left out there, since every terminal theme
// paints them differently).

#include <cstdint>

#include "engine/core/Types.h"

namespace terminal {

enum class Colours { None, Eight, Full };  // no colour, 8 colours, 256 colours

Colours coloursFor(int terminalColours);  // from the count curses reports

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb toRgb(const eng::Color& c);            // alpha is ignored
Rgb paletteRgb(int index);                 // 0..7 and 16..255 as xterm shows them
// The palette index nearest to a colour; -1 when the terminal has no colour.
int nearest(Rgb c, Colours colours);

// `top` over `under` by top's alpha.
eng::Color over(const eng::Color& top, const eng::Color& under);

}  // namespace terminal
