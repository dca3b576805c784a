/*
 * Places the button, hides it where the platform has a back key, and hands taps to the engine.
 */
#include "engine/ui/BackControl.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Platform.h"

namespace eng {

void BackControl::created() {
  Object& o = object();
  const Rect parent = o.parent() ? o.parent()->canvasRect() : Rect{};
  // Under a parent at (10, 20), the rect's corner becomes (14, 16).
  o.rect = {kBackControlRect.x - parent.x, kBackControlRect.y - parent.y, kBackControlRect.w, kBackControlRect.h};
  if (engine().platform().hasBackKey()) o.setActive(false);
}

void BackControl::tapped() { engine().pressBack(); }

void BackControl::describe(Bind<BackControl>&) {}

}  // namespace eng
