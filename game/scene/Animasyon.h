#pragma once
// The menu's animation object: it travels between the menu and the mode
// choice without a break and goes in the first frame of any other scene.

#include "engine/Components.h"

class Animasyon : public eng::Component {
 public:
  static void describe(eng::Bind<Animasyon>&) {}
  void created() override;  // a newcomer gives way to the object already alive
  void frame() override;
};
