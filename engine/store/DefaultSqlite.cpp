// A build with SQLite keeps progress in <dataDir>/progress.sqlite.

#include "engine/store/SqliteStore.h"

namespace eng {

std::unique_ptr<Store> openDefaultStore(const std::string& dataDir, Log& log, std::string* notReadable) {
  return SqliteStore::open(dataDir + "/progress.sqlite", log, notReadable);
}

}  // namespace eng
