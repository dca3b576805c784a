// scenecheck NAME=FILE...
//
// Checks scene files as the game checks a folder of them at start (every
// name and reference against the component types, the build indices running
// 0, 1, 2 … with no gap). NAME is what the game will call the file (its
// messages name it so); FILE is where it is read. A broken file is named on
// stderr with the object and the field, as the game would say it, and the
// exit code is 1, which stops the build.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scenecheck NAME=FILE...\n");
    return 2;
  }
  std::vector<eng::SceneText> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) {
      std::fprintf(stderr, "scenecheck: expected NAME=FILE, got %s\n", argv[i]);
      return 2;
    }
    const std::string path = arg.substr(eq + 1);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "scenecheck: %s: cannot be read\n", path.c_str());
      return 1;
    }
    files.push_back({arg.substr(0, eq), text.str()});
  }
  std::string error;
  if (!eng::loadSceneTable(files, "the scene files", eng::registry(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
