#pragma once
// An engine over scene snippets written inline in a test, with in-memory
// services: for engine tests that need a scene shaped just so.

#include <gtest/gtest.h>

#include <memory>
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

class SnippetGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // Each text is one scene file; scene i is texts[i].
  explicit SnippetGame(const std::vector<std::string>& texts) {
    std::vector<eng::SceneEntry> table;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::string error;
      auto desc = eng::parseScene(texts[i], "snippet" + std::to_string(i) + ".json", eng::registry(), error);
      if (!desc) {
        ADD_FAILURE() << error;
        desc = eng::SceneDesc{};
      }
      table.push_back({"snippet", std::make_shared<const eng::SceneDesc>(std::move(*desc)), {}});
    }
    engine = std::make_unique<eng::Engine>(
        eng::Services{&store, &random, &log, &audio, &ads, &platform, &language}, std::move(table));
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  void tapAt(float x, float y) { engine->frame(kFrame, {eng::Vec2{x, y}, false}); }

  eng::Log log{false};
  eng::Random random{1};
  eng::Audio audio;
  eng::MemoryStore store;
  eng::ads::Sdk ads{std::make_unique<eng::ads::FixedNetwork>(true, 1.0)};
  eng::Platform platform;
  eng::PlayerLanguage language;
  std::unique_ptr<eng::Engine> engine;
};
