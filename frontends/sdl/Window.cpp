#include "frontends/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "engine/ads/HouseAdvert.h"
#include "engine/ui/Keys.h"
#include "engine/ui/Layout.h"
#include "frontends/sdl/Painter.h"
#include "frontends/sdl/TextCache.h"

namespace window {

namespace {

constexpr int kWidth = 450, kHeight = 800;           // 9:16
constexpr int kShotWidth = 540, kShotHeight = 960;   // 9:16
constexpr double kFrameSeconds = 1.0 / 60.0;         // the frame cap

class SdlPlatform final : public eng::Platform {
 protected:
  // SDL hands the address to the system's opener as one argument, never to a shell.
  void doOpen(const std::string& address) override {
    if (SDL_OpenURL(address.c_str()) != 0)
      std::fprintf(stderr, "trivia: cannot open %s: %s\n", address.c_str(), SDL_GetError());
  }
};

// The GL renderer's rasteriser, when it is Mesa's CPU one (llvmpipe,
// softpipe): what Xvfb and a machine without a GPU offer. Empty otherwise.
std::string cpuRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const GLubyte*(GLAPIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  const std::string s = name ? reinterpret_cast<const char*>(name) : "";
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (s.find(cpu) != std::string::npos) return s;
  return {};
}

// Vsync where the display offers it. A GL that draws on the CPU costs several
// times what SDL's own software renderer does for frames like ours (flat
// shapes and text copied unscaled), so that one is passed over unless the
// player chose a driver with SDL_RENDER_DRIVER.
SDL_Renderer* makeRenderer(SDL_Window* win, eng::Log& log) {
  SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (ren && !(chosen && *chosen)) {
    if (const std::string cpu = cpuRasteriser(ren); !cpu.empty()) {
      SDL_DestroyRenderer(ren);
      // The window surface straight to the screen, not through GL again.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
      log.line("window: GL draws on the CPU here (" + cpu + "); using SDL's software renderer");
    }
  }
  if (!ren) ren = SDL_CreateRenderer(win, -1, 0);
  return ren;
}

// One input for the frame: the player's taps, keys and back presses are
// queued and handed to the engine one a frame, so a quick double tap is two taps.
struct Pending {
  enum Kind { Tap, Key } kind;
  eng::Vec2 at;       // Tap: output pixels
  eng::GameKey key;   // Key
};

class Loop {
 public:
  Loop(eng::Host& host, SDL_Window* window, SDL_Renderer* renderer, TextCache& texts)
      : host_(host), window_(window), renderer_(renderer), painter_(renderer, host, texts) {}

  int run(long frames, const std::function<void()>& afterFirstFrame) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long drawn = 0;
    while (frames < 0 || drawn < frames) {
      SDL_Event ev;
      if (hidden_ && SDL_WaitEvent(&ev)) handle(ev);  // minimised: sleep until something happens
      while (SDL_PollEvent(&ev)) handle(ev);
      if (quit_) break;
      const Uint64 now = SDL_GetPerformanceCounter();
      if (hidden_) {
        last = now;  // the time away is not game time
        continue;
      }
      const double dt = static_cast<double>(now - last) / freq;
      last = now;

      step(dt);
      SDL_RenderPresent(renderer_);
      // (Not when that frame was the last one asked for: nothing would be heard.)
      if (++drawn == 1 && afterFirstFrame && drawn != frames) afterFirstFrame();
      if (host_.platform().quitRequested()) break;

      // Vsync paces the loop where the display offers it; elsewhere (Xvfb, a
      // driver without it) sleep off the rest of the frame.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    }
    return 0;
  }

 private:
  void step(double dt) {
    eng::Engine& engine = host_.engine();
    std::optional<Pending> p;
    if (!queue_.empty()) {
      p = queue_.front();
      queue_.pop_front();
    }
    eng::FrameInput input;
    if (advert_.run(host_.ads(), dt)) {
      // The advert takes the frame's input; the game under it gets none.
      if (p && p->kind == Pending::Tap)
        advert_.tap(host_.ads(), eng::screenToCanvas(p->at, Painter::advertBox(outW(), outH())));
      if (p && p->kind == Pending::Key && p->key.kind == eng::GameKey::Back) advert_.back(host_.ads());
    } else if (p) {
      input = p->kind == Pending::Tap ? eng::FrameInput{toCanvas(p->at), false} : eng::keyInput(engine, p->key);
    }
    engine.frame(dt, input, [&] { painter_.frame(heldButton(), advert_.view(host_.ads())); });
  }

  void handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        hidden_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        hidden_ = false;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            hidden_ = false;
            break;
        }
        break;
      // Touches arrive as fingers; SDL's mouse copies of them are skipped.
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          press(fromWindow(ev.button.x, ev.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) pointer_ = fromWindow(ev.motion.x, ev.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          release(fromWindow(ev.button.x, ev.button.y));
        break;
      case SDL_FINGERDOWN:
        press({ev.tfinger.x * outW(), ev.tfinger.y * outH()});
        break;
      case SDL_FINGERMOTION:
        pointer_ = {ev.tfinger.x * outW(), ev.tfinger.y * outH()};
        break;
      case SDL_FINGERUP:
        release({ev.tfinger.x * outW(), ev.tfinger.y * outH()});
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat) key(ev.key.keysym.sym);
        break;
    }
  }

  void key(SDL_Keycode k) {
    const eng::GameKey g = gameKeyOf(k);
    if (g.kind != eng::GameKey::None) queue_.push_back({Pending::Key, {}, g});
  }

  // A tap is a press and a release on the same button, as on a phone: sliding
  // off a button before letting go cancels it.
  void press(eng::Vec2 at) {
    down_ = true;
    pointer_ = at;
    pressed_ = host_.ads().showing() ? nullptr : host_.engine().buttonAt(toCanvas(at));
  }
  void release(eng::Vec2 at) {
    if (!down_) return;
    down_ = false;
    const eng::Button* over = host_.engine().buttonAt(toCanvas(at));
    if (!pressed_ || over == pressed_) queue_.push_back({Pending::Tap, at, {}});
    pressed_ = nullptr;
  }
  const eng::Button* heldButton() const {
    return down_ && pressed_ && host_.engine().buttonAt(toCanvas(pointer_)) == pressed_ ? pressed_ : nullptr;
  }

  int outW() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
  }
  int outH() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
  }
  // Mouse positions are in window units; a high-density display draws more pixels.
  eng::Vec2 fromWindow(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {ww > 0 ? x * static_cast<float>(outW()) / ww : static_cast<float>(x),
            wh > 0 ? y * static_cast<float>(outH()) / wh : static_cast<float>(y)};
  }
  eng::Vec2 toCanvas(eng::Vec2 at) const {
    return eng::screenToCanvas(at, Painter::sceneBox(host_.engine(), outW(), outH()));
  }

  eng::Host& host_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Painter painter_;
  eng::ads::HouseAdvert advert_;
  std::deque<Pending> queue_;
  bool quit_ = false, hidden_ = false, down_ = false;
  eng::Vec2 pointer_;
  const eng::Button* pressed_ = nullptr;  // compared, never followed: a scene change may free it
};

}  // namespace

std::string prefPath() {
  char* p = SDL_GetPrefPath("trivia-games", "agent-trivia");
  if (!p) return {};
  std::string path = p;
  SDL_free(p);
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

bool canOpen(std::string& why) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = chosen && *chosen;
#if defined(__linux__) && !defined(__ANDROID__)
  // Without a display server SDL would try the console (KMSDRM) and, failing
  // that, draw into memory: neither is a window the player can see.
  if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (SDL_GetNumVideoDisplays() < 1 || (!driverChosen && (driver == "offscreen" || driver == "dummy"))) {
    why = "no display" + (driver.empty() ? std::string() : " (SDL found only its " + driver + " video driver)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Leaves video running for run().
  return true;
}

std::unique_ptr<eng::Platform> makePlatform() { return std::make_unique<SdlPlatform>(); }

eng::GameKey gameKeyOf(int32_t keycode) {
  SDL_Keycode k = keycode;
  if (k == SDLK_AC_BACK) k = SDLK_ESCAPE;                              // the phone's back button
  if (k >= SDLK_KP_1 && k <= SDLK_KP_4) k = SDLK_1 + (k - SDLK_KP_1);  // the keypad's digits
  // A key that types a character has that character as its code.
  static_assert(SDLK_ESCAPE == static_cast<SDL_Keycode>(eng::kEscapeKey));
  return k > 0 && k < 0x110000 ? eng::gameKey(static_cast<char32_t>(k)) : eng::GameKey{};
}

int run(eng::Host& host, long frames, const std::function<void()>& afterFirstFrame) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "trivia: no window: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  int code = 1;
  SDL_Window* win = SDL_CreateWindow("Agent Trivia", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* ren = nullptr;
  if (win) {
    SDL_SetWindowMinimumSize(win, kWidth / 3, kHeight / 3);
    ren = makeRenderer(win, host.log());
  }
  if (!ren) {
    std::fprintf(stderr, "trivia: no window: %s\n", SDL_GetError());
  } else {
    TextCache texts;
    std::string why;
    if (!texts.open(why)) {
      std::fprintf(stderr, "trivia: %s\n", why.c_str());
    } else {
      Loop loop(host, win, ren, texts);
      code = loop.run(frames, afterFirstFrame);
    }
  }
  if (ren) SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return code;
}

bool shot(eng::Host& host, const std::string& file, std::string& why) {
  // Surfaces and the software renderer need no video subsystem, so this works
  // without a display.
  if (SDL_Init(0) != 0) {
    why = SDL_GetError();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kShotWidth, kShotHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ren = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  bool ok = false;
  if (!ren) {
    why = std::string("offscreen renderer: ") + SDL_GetError();
  } else {
    TextCache texts;
    if (texts.open(why)) {
      Painter painter(ren, host, texts);
      // A shot has no countdown of its own: an advert shows at its start.
      painter.frame(nullptr, eng::ads::HouseAdvert().view(host.ads()));
      SDL_RenderFlush(ren);
      ok = IMG_SavePNG(surface, file.c_str()) == 0;
      if (!ok) why = "cannot write " + file + ": " + IMG_GetError();
    }
  }
  if (ren) SDL_DestroyRenderer(ren);
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

}  // namespace window
