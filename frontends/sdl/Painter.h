#pragma once
// Draws one frame: black bars, the scene's shown objects through the letterbox
// of the camera's aspect, and the house advert over all of it while one shows.
// The window and the offscreen shot share it, so a shot is what the player sees.

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/Host.h"
#include "engine/ads/HouseAdvert.h"
#include "frontends/sdl/ImageCache.h"
#include "frontends/sdl/TextCache.h"

namespace window {

class Painter {
 public:
  Painter(SDL_Renderer* renderer, eng::Host& host, TextCache& texts);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // `pressed` is the button held down under the pointer (drawn darker), or
  // nullptr; it is only compared, never followed.
  void frame(const eng::Button* pressed, const std::optional<eng::ads::HouseAdvert::View>& advert);

  // Where the canvas lies on an output of w x h pixels: the scene by the
  // camera's aspect, the advert always at 9:16.
  static eng::Rect sceneBox(const eng::Engine& engine, int w, int h);
  static eng::Rect advertBox(int w, int h);

 private:
  void object(const eng::Object& o, const eng::Rect& canvas, const eng::Button* pressed);
  void advert(const eng::ads::HouseAdvert::View& view, int outW, int outH);

  // Drawing in canvas units, through box_.
  void fill(const eng::Rect& canvas, eng::Color c);
  void image(const std::string& name, const eng::Rect& canvas, eng::Color c);
  void text(const std::string& s, const eng::Rect& canvas, float size, eng::Color c, eng::Align align, bool bold);

  SDL_Renderer* renderer_;
  eng::Host& host_;
  TextCache& texts_;
  ImageCache images_;
  eng::Rect box_;     // the canvas on the output
  float unit_ = 1;    // output pixels per canvas unit, for sizes
};

}  // namespace window
