// A build without SQLite has no store on disk: a platform that keeps progress
// (the browser's localStorage, say) brings its own through HostOptions::store.

#include "engine/platform/Log.h"
#include "engine/store/Store.h"

namespace eng {

std::unique_ptr<Store> openDefaultStore(const std::string&, Log& log, std::string*) {
  log.line("store: this build has no store on disk");
  return nullptr;
}

}  // namespace eng
