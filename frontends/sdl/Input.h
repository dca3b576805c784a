#pragma once
// Keyboard shortcuts for the answer buttons: the keys A to D (and 1 to 4) tap
// the shown answer button of that name. No SDL here.

#include <optional>

#include "engine/core/Engine.h"

namespace window {

// The centre of the topmost shown object named `letter` ("A".."D") that has a
// button; nullopt when the scene shows none.
std::optional<eng::Vec2> answerButtonCentre(const eng::Engine& engine, char letter);

}  // namespace window
