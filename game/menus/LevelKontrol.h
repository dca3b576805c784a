#pragma once
// The level selection screen: when its scene starts, opens the buttons of the
// levels the player has reached and writes each open level's best score on
// its button. It only ever opens buttons; the scene authors them locked.

#include <vector>

#include "engine/Components.h"

class LevelKontrol : public eng::Component {
 public:
  static void describe(eng::Bind<LevelKontrol>& b);
  void sceneStart() override;

 private:
  // Set in the scene. Entry i is the button of level i + 1. Each button:
  // child 0 the open face (its child 2 the score label), child 1 the lock face.
  std::vector<eng::Button*> levelButonlari;

  // Helpers.
  void LevelAç(int acik);
  void PuanYazdir(int acik);
};
