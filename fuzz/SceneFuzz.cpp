// The scene-file loader over arbitrary text, with the game's component types
// registered: it must refuse what it cannot use with one message, never crash,
// hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto scene = eng::parseScene(text, "fuzz.json", eng::registry(), error);
  // Either a scene or a message naming what is wrong, never both or neither.
  if (scene.has_value() == !error.empty()) __builtin_trap();
  return 0;
}
