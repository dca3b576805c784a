#pragma once
// Where the window finds its typeface: TRIVIA_FONT names a TrueType file to
// use instead; otherwise DejaVu Sans (Debian's fonts-dejavu-core). The bold
// face is the "-Bold" file beside the regular one when there is one, else
// SDL_ttf emboldens the regular face.

#include <string>

namespace window {

struct FontFiles {
  std::string regular;  // "" when no usable file was found
  std::string bold;     // "" to embolden the regular face
  std::string note;     // why TRIVIA_FONT was passed over, or ""
  bool chosen = false;  // the files are TRIVIA_FONT's (the typeface itself is checked on reading)
};

FontFiles findFonts();
FontFiles defaultFonts();  // DejaVu Sans, what TRIVIA_FONT stands in for

}  // namespace window
