#include "engine/Host.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

std::unique_ptr<Host> Host::create(HostOptions options, std::string& error, bool* progressInUse) {
  std::unique_ptr<Host> host(new Host(options.logToStderr));
  auto scenes = options.scenes.empty() ? loadSceneTable(options.contentDir + "/scenes", registry(), error)
                                       : loadBuiltInSceneTable(options.scenes, "scenes", registry(), error);
  if (!scenes) return nullptr;
  host->contentDir_ = options.contentDir;
  host->assetDirs_ = options.assetDirs.empty() ? std::vector<std::string>{options.contentDir} : options.assetDirs;
  if (options.seed) host->random_.seed(*options.seed);
  if (options.store) {
    host->store_ = options.store(options.dataDir, host->log_);
  } else if (!options.dataDir.empty()) {
    std::string notReadable;
    host->store_ = openDefaultStore(options.dataDir, host->log_, &notReadable);
    if (!notReadable.empty()) {
      error = notReadable;
      if (progressInUse) *progressInUse = true;
      return nullptr;
    }
  }
  if (!host->store_) {
    // A store was asked for and none could be had: the stand-in says it is not
    // saving, so the player is told.
    const bool wanted = options.store || !options.dataDir.empty();
    if (wanted) host->log_.line("store: progress is kept in memory only for this run");
    host->store_ = wanted ? MemoryStore::standIn() : std::make_unique<MemoryStore>();
  }
  host->store_ = std::make_unique<CountingStore>(std::move(host->store_));
  // After the store, which makes the data folder; what it logged goes in first.
  if (!options.logFile.empty() && !host->log_.toFile(options.logFile) && !options.logToStderr) {
    // Where the log cannot go, the player reads this line and no other.
    const int why = errno;
    std::fprintf(stderr, "trivia: cannot write the log to %s: %s\n", options.logFile.c_str(),
                 why == EACCES || why == EROFS ? "its folder is read-only" : std::strerror(why));
  }
  host->ads_ = std::make_unique<ads::Sdk>(std::make_unique<ads::FixedNetwork>(options.adsFill, options.adLatency),
                                          options.adsDelivery);
  host->platform_ = options.platform ? std::move(options.platform) : std::make_unique<Platform>();
  Services services{host->store_.get(), &host->random_, &host->log_, &host->audio_, host->ads_.get(),
                    host->platform_.get(), &host->language_};
  host->engine_ = std::make_unique<Engine>(services, std::move(*scenes));
  return host;
}

std::string Host::findAsset(const std::string& asset) {
  // Asset names come from our own scene files, but keep them inside the asset
  // folders all the same.
  if (asset.empty() || asset.front() == '/' || asset.find("..") != std::string::npos) return {};
  for (auto& dir : assetDirs_) {
    std::string path = dir + "/" + asset;
    // Only a regular file: opening a FIFO to look would wait for a writer forever.
    // (stat, not std::filesystem: the web module's C++ library has no file system.)
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode)) return path;
    log_.line("asset " + asset + ": " + path + " is not a regular file; passed over");
  }
  return {};
}

Host::~Host() {
  // A reward earned just before the game ends still reaches the game: its
  // notification is delivered, and the work it posted runs.
  if (ads_) ads_->waitForNotifications();
  if (engine_) engine_->mainThread().drain();
  engine_.reset();  // components first: they hold adverts of the SDK
}

}  // namespace eng
