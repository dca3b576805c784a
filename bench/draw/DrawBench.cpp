// The cost of drawing one frame of each scene into a 450x800 surface with
// SDL's software renderer, as the window does where there is no GPU.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Host.h"
#include "frontends/sdl/Painter.h"
#include "frontends/sdl/TextCache.h"

namespace {

// Returns a started host with `scene` already current, or nullptr when the host cannot be made.
std::unique_ptr<eng::Host> game(int scene) {
  eng::HostOptions o;
  o.useContent(TRIVIA_CONTENT_DIR, TRIVIA_GENERATED_DIR);
  o.seed = 1;
  o.logToStderr = false;
  std::string error;
  auto host = eng::Host::create(std::move(o), error);
  if (!host) return nullptr;
  // Stored before start(), so that the scenes find a returning player's values.
  host->store().write("dil", 2);
  host->store().write("level", 1);
  host->engine().start();
  host->engine().requestScene(scene);
  // A scene request takes effect at the end of a frame, so this untimed one does the switch.
  host->engine().frame(1.0 / 60);
  return host;
}

void drawScene(benchmark::State& state) {
  auto host = game(static_cast<int>(state.range(0)));
  if (!host) return state.SkipWithError("the scenes do not load");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    // The inner block destroys the painter before the renderer it was given.
    window::TextCache texts;
    std::string why;
    if (!texts.open(why)) return state.SkipWithError(why.c_str());
    window::Painter painter(renderer, *host, texts);
    for (auto _ : state) {
      host->engine().frame(1.0 / 60, {}, [&] { painter.frame(nullptr, std::nullopt); });
      // SDL batches draw commands; flushing makes each iteration pay for its own rasterising.
      SDL_RenderFlush(renderer);
    }
  }
  // The renderer draws into the surface, so it goes first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
// Both ends count: scenes 0 to 6, seven runs.
BENCHMARK(drawScene)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
