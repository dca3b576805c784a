#pragma once
// The keys every front end gives the same meaning, and a tap by button name.
//
// The answer keys: A to D (either case) and 1 to 4 tap the shown button named
// "A" to "D", as a finger on its centre would; a scene without such a button
// takes no tap from them. Escape is the back key. A front end adds its
// platform's own back keys (the phone's back button, Backspace in a terminal)
// by handing over GameKey::back(), and maps keys of its own (a keypad's
// digits) onto the ones here first.

#include <optional>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng {

inline constexpr char32_t kEscapeKey = 0x1B;

struct GameKey {
  enum Kind { None, Answer, Back } kind = None;
  char answer = 0;  // 'A'..'D' when kind is Answer

  static GameKey back() { return {Back, 0}; }
};

// What the key that types `key` (its character, or kEscapeKey) means to the game.
GameKey gameKey(char32_t key);

// The centre of the topmost shown button named `name`, on the canvas; nullopt
// when the scene shows none.
std::optional<Vec2> shownButtonCentre(const Engine& engine, std::string_view name);

// The frame input that `key` gives: the back key, or a tap on the centre of
// the shown answer button it names; nothing for any other key.
FrameInput keyInput(const Engine& engine, GameKey key);

}  // namespace eng
