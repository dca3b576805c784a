#pragma once
// The sound toggle: two buttons, one shown at a time. The choice is the
// global listener volume only; it is not saved.

#include "engine/Components.h"

class MüzikGeçiş : public eng::Component {
 public:
  static void describe(eng::Bind<MüzikGeçiş>& b);

  void Sesli();   // sound off
  void Sessiz();  // sound on

 private:
  // Set in the scene.
  eng::Object* Volume = nullptr;  // shown while sound is on
  eng::Object* Mute = nullptr;    // shown while sound is off
  eng::Sound* _ses = nullptr;
};
