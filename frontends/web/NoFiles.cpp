// The web module has no file system: its scenes are built in (HostOptions::
// scenes), so a scene folder is never read; this answers the one call that
// would.
#include "engine/core/SceneFile.h"

namespace eng {

std::optional<std::vector<SceneEntry>> loadSceneTable(const std::string& dir, const Registry&, std::string& error) {
  error = dir + ": this build reads no scene folder";
  return std::nullopt;
}

}  // namespace eng
