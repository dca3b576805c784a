#pragma once
// The language screen marks the stored language and gives its button the
// keyboard focus, so a player sees what is chosen and Enter keeps it.
// With no language stored yet, nothing is marked.

#include <vector>

#include "engine/Components.h"

class SeçiliDil : public eng::Component {
 public:
  static void describe(eng::Bind<SeçiliDil>& b);
  void sceneStart() override;

  // Set in the scene, by language code 1..4 (Turkish, English, Spanish, French).
  std::vector<eng::Button*> dilButonlari;
  std::vector<eng::Object*> isaretler;  // each hidden unless its language is the stored one
};
