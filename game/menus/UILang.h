#pragma once
// Puts one of four translations on the text of its object when its scene
// starts, by the stored language code. Without a code 1..4 the authored text
// stays.

#include <string>

#include "engine/Components.h"

class UILang : public eng::Component {
 public:
  static void describe(eng::Bind<UILang>& b);
  void sceneStart() override;

  // Set in the scene: the label's text in each language.
  std::string EN, ES, FR, TR;
};
