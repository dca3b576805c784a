// The web module has no file system: its scenes are built in (HostOptions::
// scenes), so a scene folder is never read, and its log goes to the host's
// console, never to a file; these answer the calls that would.
#include "engine/core/SceneFile.h"
#include "engine/platform/Log.h"

namespace eng {

std::optional<std::vector<SceneEntry>> loadSceneTable(const std::string& dir, const Registry&, std::string& error) {
  error = dir + ": this build reads no scene folder";
  return std::nullopt;
}

bool Log::toFile(const std::string&) { return false; }

}  // namespace eng
