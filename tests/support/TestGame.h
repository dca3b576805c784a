#pragma once
// Plays the real game headless for scene tests, the way a player would: taps
// on objects by path, the back key, and frames of exactly 1/60 s.
//
//   TestGame g;                       // real content, memory store, seed 1
//   g.store().write("dil", 2);        // before start(): a stored game
//   g.start();                        // scene 0 loaded, its moments run
//   g.tap("Canvas/Play");             // one frame with a tap on its centre
//   g.wait(0.5);                      // ceil(0.5 * 60) frames

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Host.h"

struct TestGameOptions {
  uint64_t seed = 1;
  bool adsFill = true;
  std::string dataDir;  // empty: a memory store
  eng::ads::Delivery adsDelivery = eng::ads::Delivery::SdkThread;
  std::vector<eng::SceneText> scenes = {};  // empty: the shipped scene files
};

class TestGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit TestGame(TestGameOptions o = {}) {
    eng::HostOptions options;
    options.useContent(TRIVIA_CONTENT_DIR, TRIVIA_GENERATED_DIR);
    options.dataDir = o.dataDir;
    options.seed = o.seed;
    options.adsFill = o.adsFill;
    options.adsDelivery = o.adsDelivery;
    options.scenes = std::move(o.scenes);
    options.logToStderr = false;
    std::string error;
    host_ = eng::Host::create(std::move(options), error);
    if (!host_) ADD_FAILURE() << error;
  }

  eng::Host& host() { return *host_; }
  eng::Engine& engine() { return host_->engine(); }
  eng::Store& store() { return host_->store(); }
  eng::ads::Sdk& ads() { return host_->ads(); }
  eng::Audio& audio() { return host_->audio(); }

  void start() { engine().start(); }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine().frame(kFrame);
  }
  void wait(double seconds) { frames(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }
  void back() { engine().frame(kFrame, {std::nullopt, true}); }
  void load(int index) {
    engine().requestScene(index);
    frames(1);
  }
  // Taps the centre of the shown object at `path`; fails the test if there is none.
  void tap(const std::string& path) {
    eng::Object* o = engine().find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << "no shown object at " << path;
    engine().frame(kFrame, {o->canvasRect().centre(), false});
  }

  // The object at `path`; throws (and so fails the test) when there is none.
  eng::Object& at(const std::string& path) {
    eng::Object* o = engine().find(path);
    if (!o) throw std::runtime_error("no object at " + path + " in scene " + std::to_string(engine().sceneIndex()));
    return *o;
  }
  bool has(const std::string& path) { return engine().find(path) != nullptr; }
  bool shown(const std::string& path) { return has(path) && at(path).activeInHierarchy(); }
  std::string text(const std::string& path) {
    auto* o = engine().find(path);
    return o && o->text() ? o->text()->text : "<no text at " + path + ">";
  }

  template <class T>
  T* component() {
    T* found = nullptr;
    engine().forEachObject([&](eng::Object& o) {
      if (!found) found = o.component<T>();
    });
    return found;
  }
  std::vector<std::string> log() { return host_->log().take(); }

 private:
  std::unique_ptr<eng::Host> host_;
};
