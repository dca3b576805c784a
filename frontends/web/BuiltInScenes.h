#pragma once
// The scene files built into the module (generated from content/scenes at
// build time by embed-scenes.mjs), checked at start as a folder of them is.

#include <vector>

#include "engine/core/SceneFile.h"

namespace web {

std::vector<eng::SceneText> builtInScenes();

}  // namespace web
