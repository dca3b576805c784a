#pragma once
// An answer button: a tap sends its letter to the level controller.

#include <cstdint>

#include "engine/Components.h"

class SoruKontrol;

enum class HangiBtn : int32_t { A = 0, B = 1, C = 2, D = 3 };

class CevapBtn : public eng::Component {
 public:
  static void describe(eng::Bind<CevapBtn>& b);
  void tapped() override;

  // Set in the scene.
  SoruKontrol* sk = nullptr;
  HangiBtn hangiButon = HangiBtn::A;
};
