#pragma once
// The sound toggle: two buttons, one shown at a time. The choice is the
// global listener volume only; it is not saved. The volume outlives a scene
// change, so a scene's toggle shows it as it is when the scene starts.

#include "engine/Components.h"

class MüzikGeçiş : public eng::Component {
 public:
  static void describe(eng::Bind<MüzikGeçiş>& b);

  void Sesli();   // sound off
  void Sessiz();  // sound on
  void sceneStart() override;

 private:
  // Set in the scene.
  eng::Object* Volume = nullptr;  // shown while sound is on
  eng::Object* Mute = nullptr;    // shown while sound is off
  eng::Sound* _ses = nullptr;

  void göster(bool sesli);  // the button of the sound as it is
};
