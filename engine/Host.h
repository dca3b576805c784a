#pragma once
// Everything one running game needs, wired together: the services and the
// engine over the scene table. Front ends, tests and benchmarks each make one
// (several may live in one process).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/store/Store.h"

namespace eng {

// Makes the store that keeps the progress, given HostOptions::dataDir and the
// host's log (which outlives the store). Returning nullptr is allowed: the
// host then keeps this run's progress in memory and logs that it does.
using StoreFactory = std::function<std::unique_ptr<Store>(const std::string& dataDir, Log& log)>;

struct HostOptions {
  std::string contentDir;             // holds scenes/ (and authored images/, sounds/)
  std::vector<std::string> assetDirs;  // where assets are looked up, in order (default: contentDir)
  std::string dataDir;                // where the store keeps progress
  // Asked for the store whatever dataDir holds. Unset: the build's own store
  // (SQLite, <dataDir>/progress.sqlite), or memory where dataDir is empty.
  StoreFactory store;
  std::optional<uint64_t> seed;       // random seed; none: from the system
  bool adsFill = true;                // the simulated network fills every load, or none
  double adLatency = 1.0;             // seconds of game time a load takes
  // How the advert SDK delivers an earned reward: on its own thread, or
  // thread-free, by the engine's notification pump once a frame.
  ads::Delivery adsDelivery = ads::Delivery::SdkThread;
  bool logToStderr = true;
  std::string logFile;                // also write the log to this file ("": none); see Log::toFile
  std::unique_ptr<Platform> platform;  // a front end's; default: requests are only recorded
  // Scene files built into the program, checked when it was built
  // (tools/scenecheck); when given, they stand for contentDir's scenes/, and
  // each is parsed at its first load (the first at create()).
  std::vector<SceneText> scenes;

  // The authored content and the assets the build generates beside it
  // (<generatedDir>/content: sounds, images).
  void useContent(const std::string& content, const std::string& generatedDir) {
    contentDir = content;
    assetDirs = {content, generatedDir + "/content"};
  }
};

class Host {
 public:
  // Reads and checks every scene file (of built-in ones, the first); on
  // failure returns nullptr and sets `error` to the one message naming the
  // file, the object and the field.
  // Also nullptr, with `*progressInUse` set (when given) and `error` saying
  // so, when the saved progress is there but cannot be read now (another
  // program holds it): playing would save over what it never read.
  static std::unique_ptr<Host> create(HostOptions options, std::string& error, bool* progressInUse = nullptr);
  ~Host();

  Engine& engine() { return *engine_; }
  Store& store() { return *store_; }
  Log& log() { return log_; }
  Audio& audio() { return audio_; }
  ads::Sdk& ads() { return *ads_; }
  Platform& platform() { return *platform_; }
  Random& random() { return random_; }
  // The player's language as the game last told it (when it loaded the
  // stored language, when the player chose one): what front ends speak.
  PlayerLanguage& language() { return language_; }
  const std::string& contentDir() const { return contentDir_; }
  // The file of an asset path such as "sounds/click.wav" in the first asset
  // folder that has it; "" when none has it.
  // Anything but a regular file under that name is passed over with a log line.
  std::string findAsset(const std::string& asset);

 private:
  Host(bool logToStderr) : log_(logToStderr) {}

  std::string contentDir_;
  std::vector<std::string> assetDirs_;
  Log log_;
  Random random_;
  Audio audio_;
  PlayerLanguage language_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ads::Sdk> ads_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace eng
