#include "frontends/sdl/Input.h"

#include "engine/ui/Layout.h"

namespace window {

std::optional<eng::Vec2> answerButtonCentre(const eng::Engine& engine, char letter) {
  std::optional<eng::Vec2> found;
  const std::string name(1, letter);
  // Later objects draw on top, so the last match is the one the player sees.
  eng::forEachShown(engine, [&](const eng::Object& o, const eng::Rect& r) {
    if (o.button() && o.name() == name) found = r.centre();
  });
  return found;
}

}  // namespace window
