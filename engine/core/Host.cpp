#include "engine/Host.h"

#include <cstdio>

namespace eng {

std::unique_ptr<Host> Host::create(HostOptions options, std::string& error) {
  std::unique_ptr<Host> host(new Host(options.logToStderr));
  auto scenes = options.scenes.empty() ? loadSceneTable(options.contentDir + "/scenes", registry(), error)
                                       : loadSceneTable(options.scenes, "scenes", registry(), error);
  if (!scenes) return nullptr;
  host->contentDir_ = options.contentDir;
  host->assetDirs_ = options.assetDirs.empty() ? std::vector<std::string>{options.contentDir} : options.assetDirs;
  if (options.seed) host->random_.seed(*options.seed);
  if (options.store) {
    host->store_ = options.store(options.dataDir, host->log_);
  } else if (!options.dataDir.empty()) {
    host->store_ = openDefaultStore(options.dataDir, host->log_);
  }
  if (!host->store_) {
    if (options.store || !options.dataDir.empty()) host->log_.line("store: progress is kept in memory only for this run");
    host->store_ = std::make_unique<MemoryStore>();
  }
  host->ads_ = std::make_unique<ads::Sdk>(std::make_unique<ads::FixedNetwork>(options.adsFill, options.adLatency),
                                          options.adsDelivery);
  host->platform_ = options.platform ? std::move(options.platform) : std::make_unique<Platform>();
  Services services{host->store_.get(), &host->random_, &host->log_, &host->audio_, host->ads_.get(),
                    host->platform_.get()};
  host->engine_ = std::make_unique<Engine>(services, std::move(*scenes));
  return host;
}

std::string Host::findAsset(const std::string& asset) const {
  // Asset names come from our own scene files, but keep them inside the asset
  // folders all the same.
  if (asset.empty() || asset.front() == '/' || asset.find("..") != std::string::npos) return {};
  for (auto& dir : assetDirs_) {
    std::string path = dir + "/" + asset;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      return path;
    }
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
