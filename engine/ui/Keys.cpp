/*
 * Turns a typed key into a game key, and a game key into the input of one frame; an answer key
 * becomes a tap at the centre of the button it names.
 */
#include "engine/ui/Keys.h"

#include "engine/ui/Layout.h"

namespace eng {

GameKey gameKey(char32_t key) {
  if (key == kEscapeKey) return GameKey::back();
  if (key >= U'a' && key <= U'd') return {GameKey::Answer, static_cast<char>('A' + (key - U'a'))};
  if (key >= U'A' && key <= U'D') return {GameKey::Answer, static_cast<char>(key)};
  // Digits map by distance from '1': '3' is 2 past it, so it gives 'C'.
  if (key >= U'1' && key <= U'4') return {GameKey::Answer, static_cast<char>('A' + (key - U'1'))};
  return {};
}

std::optional<Vec2> shownButtonCentre(const Engine& engine, std::string_view name) {
  std::optional<Vec2> found;
  // Later objects draw on top, so the last match is the one the player sees.
  forEachShown(engine, [&](const Object& o, const Rect& r) {
    if (o.button() && o.name() == name) found = r.centre();
  });
  return found;
}

FrameInput keyInput(const Engine& engine, GameKey key) {
  switch (key.kind) {
    case GameKey::Back:
      return {std::nullopt, true};
    case GameKey::Answer:
      // The view covers the one letter inside `key`, which outlives the call.
      return {shownButtonCentre(engine, std::string_view(&key.answer, 1)), false};
    case GameKey::None:
      break;
  }
  return {};
}

}  // namespace eng
