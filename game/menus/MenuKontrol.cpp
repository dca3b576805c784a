#include "game/menus/MenuKontrol.h"

#include "game/Settings.h"
#include "game/data/Dil.h"
#include "game/data/Keys.h"
#include "game/data/Sahneler.h"

void MenüKontrol::tıkla() {
  if (_ses) _ses->play();
}

void MenüKontrol::git(int sahne) {
  engine().requestScene(sahne);
  tıkla();
}

void MenüKontrol::Menü() { git(sahne::kMenü); }
void MenüKontrol::OyunModu() { git(sahne::kOyunModu); }
void MenüKontrol::Leveller() { git(sahne::kLeveller); }
void MenüKontrol::Tekrar() { git(engine().sceneIndex()); }
void MenüKontrol::Survival() { git(sahne::kSurvival); }
void MenüKontrol::Market() { git(sahne::kMarket); }
void MenüKontrol::Diller() { git(sahne::kDiller); }

void MenüKontrol::LevelYukle(int seviye) {
  engine().store().write(anahtar::level, seviye);
  git(sahne::kOyun);
}

void MenüKontrol::MoreGames() {
  engine().platform().openAddress(ayar::kDigerOyunlar);
  tıkla();
}

void MenüKontrol::Quit() {
  engine().platform().quit();
  tıkla();
}

void MenüKontrol::sceneStart() {
  // Every scene has its MenüKontrol: each start loads the stored language
  // afresh, so the host speaks what was stored since (a choice, a repair).
  const int dil = dilYukle(engine());
  // In the language choice itself the rule would send the player to the same
  // scene again at every start, so it waits for the menu.
  if (engine().sceneIndex() == sahne::kDiller) return;
  auto& store = engine().store();
  if (dil > 0) return;
  // A language lost to a damaged store is not a first run: the player's gold
  // stays, only the language is asked again.
  if (!store.damaged(anahtar::dil)) store.write(anahtar::altin, 100);
  engine().requestScene(sahne::kDiller);
}

void MenüKontrol::frame() {
  if (!engine().backKeyDown()) return;
  const int c = engine().sceneIndex();
  switch (c) {
    case sahne::kMenü: return;  // the menu does not end the game
    case sahne::kSurvival: engine().requestScene(sahne::kOyunModu); return;
    case sahne::kDiller:
      // On a first run the menu would only send the player back here: with
      // no language yet, back leads nowhere rather than flashing the menu.
      if (engine().store().read(anahtar::dil) > 0) engine().requestScene(sahne::kMenü);
      return;
    case sahne::kMarket: engine().requestScene(sahne::kMenü); return;
    default: engine().requestScene(c - 1); return;
  }
}

void MenüKontrol::describe(eng::Bind<MenüKontrol>& b) {
  b.field("_ses", &MenüKontrol::_ses)
      .action("Menü", &MenüKontrol::Menü)
      .action("OyunModu", &MenüKontrol::OyunModu)
      .action("Leveller", &MenüKontrol::Leveller)
      .action("Tekrar", &MenüKontrol::Tekrar)
      .action("LevelYukle", &MenüKontrol::LevelYukle)
      .action("Survival", &MenüKontrol::Survival)
      .action("Market", &MenüKontrol::Market)
      .action("Diller", &MenüKontrol::Diller)
      .action("MoreGames", &MenüKontrol::MoreGames)
      .action("Quit", &MenüKontrol::Quit);
}
ENG_COMPONENT(MenüKontrol, "MenüKontrol")
