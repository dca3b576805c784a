#pragma once
// The scene files built into the module (generated from content/scenes at
// build time by embed-scenes.mjs, which has them checked whole first, as a
// folder of them is at start); each is parsed at its first load.

#include <vector>

#include "engine/core/SceneFile.h"

namespace web {

std::vector<eng::SceneText> builtInScenes();

}  // namespace web
