#pragma once
// The language choice: stores the code of the pressed language button and
// returns to the menu, whose start then finds a language stored.

#include "engine/Components.h"

class Diller : public eng::Component {
 public:
  static void describe(eng::Bind<Diller>& b);

  void DilSec(int dil);  // 1 Turkish, 2 English, 3 Spanish, 4 French

 private:
  // Set in the scene.
  eng::Sound* _ses = nullptr;
};
