// The web module has no file system: its scenes are built in and its store
// is the host's, both through HostOptions. These answer the engine's two
// places that would still read a folder or open a file.
#include "engine/core/SceneFile.h"
#include "engine/store/Store.h"

namespace eng {

std::optional<std::vector<SceneEntry>> loadSceneTable(const std::string& dir, const Registry&, std::string& error) {
  error = dir + ": this build reads no scene folder";
  return std::nullopt;
}

struct SqliteStore::Impl {};
std::unique_ptr<SqliteStore> SqliteStore::open(const std::string&, Log&) { return nullptr; }
SqliteStore::~SqliteStore() = default;
int32_t SqliteStore::read(std::string_view) { return 0; }
void SqliteStore::write(std::string_view, int32_t) {}

}  // namespace eng
