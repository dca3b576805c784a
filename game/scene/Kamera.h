#pragma once
// Fixes the camera to a 9:16 portrait shape whatever the screen's shape.

#include "engine/Components.h"

class Kamera : public eng::Component {
 public:
  static constexpr float kEnBoy = 9.0f / 16.0f;  // 0.5625, width over height
  static void describe(eng::Bind<Kamera>&) {}
  void sceneStart() override;
};
