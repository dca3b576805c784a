#pragma once
// Image assets as the painter needs them: each scaled once to the pixel size
// it is drawn at and tinted once with its colour, and then copied as it is
// frame after frame. Scaling is done here on surfaces (bilinear, from the
// nearest of a chain of halved copies so a large shrink stays smooth), the
// same way on every renderer. A plain copy is what a software renderer does
// fastest (a tint or a stretch at draw time takes it off its fast path), and a
// shot looks exactly like the window.
//
// A nine-slice image (see content/Images.h) stretches its middle and
// keeps its corners at their size in canvas units; any other image keeps its
// shape, fitted into the rect. Sizes not drawn for a few frames are dropped,
// so an image whose size is animated does not pile them up.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Host.h"

namespace window {

class ImageCache {
 public:
  struct Sized {
    SDL_Texture* texture = nullptr;  // tinted, with alpha; copy it unscaled
    int w = 0, h = 0;                // may be smaller than asked for, to keep the shape
  };

  ImageCache(SDL_Renderer* renderer, eng::Host& host);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // `name` tinted by `rgba` (each channel times the asset's) drawn into w x h
  // pixels, at `pixelsPerUnit` output pixels a canvas unit (for nine-slice
  // corners). A missing asset logs one line and gives an empty Sized. Valid
  // until sweep().
  Sized get(const std::string& name, int w, int h, float pixelsPerUnit, SDL_Color rgba);

  void sweep();  // once a drawn frame

 private:
  struct Source {
    std::vector<SDL_Surface*> levels;  // full size, then halved; empty when the asset is missing
    float slice = 0;                   // nine-slice corner in full-size pixels; 0: kept whole
  };
  struct Entry {
    Sized sized;
    uint64_t used;
  };
  using Key = std::tuple<std::string, int, int, int, Uint32>;  // name, w, h, corner, colour

  const Source& source(const std::string& name);

  SDL_Renderer* renderer_;
  eng::Host& host_;
  Uint32 format_;  // the renderer's own texture format: no conversion on every copy
  std::map<std::string, Source> sources_;
  std::map<Key, Entry> sized_;
  uint64_t frame_ = 0;
};

}  // namespace window
