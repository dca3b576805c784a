/*
 * Reads the stored language code once at scene start and matches it to the scene's marks and
 * buttons.
 */
#include "game/hud/SeciliDil.h"

#include "engine/ui/Focus.h"
#include "game/data/Keys.h"

void SeçiliDil::sceneStart() {
  const int dil = engine().store().read(anahtar::dil);
  for (std::size_t i = 0; i < isaretler.size(); ++i)
    if (isaretler[i]) isaretler[i]->setActive(static_cast<int>(i) + 1 == dil);
  // Codes count from 1, so code 4 takes entry 3; code 0 would pass the size test and index -1,
  // hence the lower bound.
  if (dil < 1 || static_cast<std::size_t>(dil) > dilButonlari.size() || !dilButonlari[dil - 1]) return;
  if (auto* odak = dilButonlari[dil - 1]->owner->component<eng::Focus>()) odak->role = eng::FocusRole::Main;
}

void SeçiliDil::describe(eng::Bind<SeçiliDil>& b) {
  b.field("dilButonlari", &SeçiliDil::dilButonlari).field("isaretler", &SeçiliDil::isaretler);
}
ENG_COMPONENT(SeçiliDil, "SeçiliDil")
