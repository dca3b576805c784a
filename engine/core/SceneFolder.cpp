// The scene table read from a folder of scene files (a build with a file
// system; the web module has its scenes built in).

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/SceneFile.h"

namespace eng {

std::optional<std::vector<SceneEntry>> loadSceneTable(const std::string& dir, const Registry& types,
                                                      std::string& error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> paths;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Only names that may carry a build index are read; the rest are not scenes.
    const std::string name = it->path().filename().string();
    if (it->path().extension() == ".json" && !name.empty() && name[0] >= '0' && name[0] <= '9')
      paths.push_back(it->path());
  }
  if (ec) {
    error = dir + ": cannot read the scene folder: " + ec.message();
    return std::nullopt;
  }
  std::vector<SceneText> files;
  for (auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      error = path.string() + ": cannot be read";
      return std::nullopt;
    }
    files.push_back({path.string(), text.str()});
  }
  return loadSceneTable(files, dir, types, error);
}

}  // namespace eng
