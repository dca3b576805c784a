#pragma once
// Texts in terminal cells: UTF-8 in, code points out, widths in cells, and
// the wrapping of a label into the width of its rect. Widths come from our
// own small table, not the C library's wcwidth, so they do not depend on the
// locale the game was started in.

#include <string>
#include <string_view>
#include <vector>

namespace terminal {

std::u32string decodeUtf8(std::string_view text);  // a malformed byte becomes U+FFFD
std::string encodeUtf8(std::u32string_view text);

// Cells a code point takes: 0 for combining marks, joiners and controls, 2 for
// East Asian wide letters and emoji, 1 for the rest.
int cellWidth(char32_t c);
int textWidth(std::u32string_view text);

// Breaks a text into lines of at most `width` cells: at spaces where it can,
// inside a word that is longer than a line, and at every '\n'. Spaces at a
// break are dropped; no line is wider than `width` (a width below 1 counts as 1,
// so a wide letter may then stand alone on its line).
std::vector<std::u32string> wrap(std::u32string_view text, int width);

// wrap() kept to at most `rows` lines; when lines had to go, the last one kept
// ends in "…" (or "..." where the terminal has no such letter).
std::vector<std::u32string> fit(std::u32string_view text, int width, int rows, bool unicode = true);

// An ASCII stand-in for a letter, for a terminal that cannot show UTF-8:
// the accents of Turkish, Spanish and French come off, other letters become '?'.
char asciiFallback(char32_t c);

}  // namespace terminal
