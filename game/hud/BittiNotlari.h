#pragma once
// The finished panel's lines beyond the score: "New best!" when this level
// game raised the level's stored best, and "Level N is open" when it opened
// the next level. It compares the store with what it held when the scene
// started; the level game writes both keys the moment they change, so the
// lines are ready (on the hidden panel) before the panel opens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Components.h"

class BittiNotları : public eng::Component {
 public:
  static void describe(eng::Bind<BittiNotları>& b);
  void sceneStart() override;
  void frame() override;
  double idleFor() const override;  // until something writes the store

  // Set in the scene.
  eng::Object* yeniRekor = nullptr;   // "New best!", hidden until earned
  eng::Text* levelAçıldı = nullptr;   // its object hidden until a level opens
  std::string EN, ES, FR, TR;         // "Level {n} is open": {n} becomes the level's number

 private:
  std::optional<std::string_view> rekorAnahtarı_;
  int32_t rekorÖnce_ = 0;
  int32_t açıkÖnce_ = 0;
  std::string kalıp_;
  // The two keys as last read, and whether the store may have changed since.
  eng::StoreWatch izleme_;
  int32_t rekor_ = 0, açık_ = 0;
  int32_t yazılanAçık_ = 0;   // the level number last written into levelAçıldı (0: none)
  std::string yazılan_;       // ... and the line written
};
