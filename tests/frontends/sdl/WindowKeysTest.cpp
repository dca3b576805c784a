// The window's keys: which SDL keys answer, which one is the back key, and
// that the rest reach the game as nothing.

#if TRIVIA_TESTS_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>

#include "frontends/sdl/Window.h"

namespace {

// Runs a table of SDL keycodes through window::gameKeyOf and checks both the kind and the letter
// that come back. Keys just past the answers, such as e, 5 and keypad 0, are in the table to hold
// the range to A to D and 1 to 4.
TEST(WindowKeys, SdlKeysMeanWhatTheGameKeysDo) {
  struct Case {
    SDL_Keycode key;
    eng::GameKey::Kind kind;
    // 0 for a key that is no answer, so a letter left over in a Back or None result fails too.
    char answer;
  };
  const Case cases[] = {
      {SDLK_a, eng::GameKey::Answer, 'A'},    {SDLK_d, eng::GameKey::Answer, 'D'},
      {SDLK_1, eng::GameKey::Answer, 'A'},    {SDLK_4, eng::GameKey::Answer, 'D'},
      {SDLK_KP_1, eng::GameKey::Answer, 'A'}, {SDLK_KP_3, eng::GameKey::Answer, 'C'},
      {SDLK_KP_4, eng::GameKey::Answer, 'D'}, {SDLK_ESCAPE, eng::GameKey::Back, 0},
      {SDLK_AC_BACK, eng::GameKey::Back, 0},  {SDLK_e, eng::GameKey::None, 0},
      {SDLK_5, eng::GameKey::None, 0},        {SDLK_KP_5, eng::GameKey::None, 0},
      {SDLK_KP_0, eng::GameKey::None, 0},     {SDLK_KP_A, eng::GameKey::None, 0},
      {SDLK_BACKSPACE, eng::GameKey::None, 0}, {SDLK_RETURN, eng::GameKey::None, 0},
      {SDLK_F1, eng::GameKey::None, 0},       {SDLK_UNKNOWN, eng::GameKey::None, 0},
  };
  for (const Case& c : cases) {
    const eng::GameKey k = window::gameKeyOf(c.key);
    // One loop runs the whole table, so the message has to name the key that failed.
    EXPECT_EQ(k.kind, c.kind) << SDL_GetKeyName(c.key);
    EXPECT_EQ(k.answer, c.answer) << SDL_GetKeyName(c.key);
  }
}

}  // namespace
#endif
