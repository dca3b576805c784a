#pragma once
// Texts as textures: UTF-8, wrapped to a width, aligned, in their colour (a
// plain copy is a software renderer's fast path; a tint at draw time is not).
// A text too tall for its rect (or with a word too wide for it) is set
// smaller, down to half its size, rather than spilling over its neighbours. Textures and faces not
// used for a while are dropped, so a clock that changes every frame does not
// pile them up.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Widgets.h"

namespace window {

struct FontFiles;

class TextCache {
 public:
  struct Rendered {
    SDL_Texture* texture = nullptr;  // owned by the cache; nullptr for an empty text
    int w = 0, h = 0;
    int px = 0;  // the size it was set at: below the one asked for when it had to shrink to fit
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Reads the typeface (see Fonts.h); false with the reason when there is none.
  bool open(std::string& why);
  // Why TRIVIA_FONT was passed over for the default typeface, or "".
  const std::string& note() const { return note_; }

  // `px` is the glyph height in pixels, `wrap` the width to wrap at, `maxH` the
  // height it should fit in. Valid until the next sweep().
  Rendered get(SDL_Renderer* renderer, const std::string& text, int px, bool bold, eng::Align align, int wrap,
               int maxH, SDL_Color color);

  // Once a drawn frame: forgets what has not been drawn for a while.
  void sweep();

 private:
  using Key = std::tuple<std::string, int, bool, int, int, int, Uint32>;  // text, px, bold, align, wrap, maxH, colour
  struct Entry {
    Rendered r;
    uint64_t used;
  };
  struct Face {
    TTF_Font* font;
    uint64_t used;
  };

  TTF_Font* face(int px, bool bold);
  bool load(const FontFiles& files, std::string& why);  // reads the files and opens a face of them
  SDL_Surface* render(const std::string& text, int px, bool bold, eng::Align align, int wrap, SDL_Color color);

  std::string note_;
  std::vector<char> regular_, bold_;  // font files, read once; faces of every size open from memory
  std::map<Key, Entry> texts_;
  std::map<std::pair<int, bool>, Face> faces_;
  uint64_t frame_ = 0;
};

}  // namespace window
