#pragma once
// Scene navigation: the actions that buttons bind, the first-run rule when
// its scene starts, and the back key every frame.

#include "engine/Components.h"

class MenüKontrol : public eng::Component {
 public:
  static void describe(eng::Bind<MenüKontrol>& b);

  void Menü();
  void OyunModu();
  void Leveller();
  void Tekrar();  // starts the current scene afresh
  void LevelYukle(int seviye);
  void Survival();
  void Market();
  void Diller();
  void MoreGames();
  void Quit();

  void sceneStart() override;  // loads the stored language; the first-run rule
  void frame() override;       // the back key
  double idleFor() const override { return kForever; }  // the back key comes only with input

 private:
  // Set in the scene.
  eng::Sound* _ses = nullptr;

  // Helpers.
  void git(int sahne);  // requests the scene, then plays the click
  void tıkla();
};
