// The floor for an idle screen: a bare SDL2 program that opens the game's
// 450x800 window and clears and presents it every frame, paced to 60 frames a
// second the way the game's window paces itself, for N frames.
//   bare_loop [FRAMES]   (default 600: ten seconds)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 600;
  constexpr double kFrameSeconds = 1.0 / 60.0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!ren) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (long drawn = 0; drawn < frames; ++drawn) {
    const Uint64 now = SDL_GetPerformanceCounter();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    SDL_SetRenderDrawColor(ren, 13, 15, 20, 255);
    SDL_RenderClear(ren);
    SDL_RenderPresent(ren);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
