#pragma once
// The menu's animation object: it travels between the menu and the mode
// choice without a break and goes in the first frame of any other scene.

#include <cstdint>

#include "engine/Components.h"

class Animasyon : public eng::Component {
 public:
  static void describe(eng::Bind<Animasyon>&) {}
  void created() override;  // a newcomer gives way to the object already alive
  void frame() override;
  double idleFor() const override;  // only a scene load gives it something to decide

 private:
  uint64_t bakılanYükleme_ = 0;  // the engine's scene load it last decided for (0: none yet)
};
