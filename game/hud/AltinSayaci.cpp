/*
 * Copies the stored gold to the object's label through two filters: the watch saves needless
 * reads, the last shown value needless text changes.
 */
#include "game/hud/AltinSayaci.h"

#include <string>

#include "game/data/Keys.h"

void AltınSayacı::yaz() {
  eng::Text* t = object().text();
  if (!t) return;
  eng::Store& store = engine().store();
  if (!izleme_.changed(store)) return;  // nothing written since
  const int32_t altın = store.read(anahtar::altin);
  // Without yazıldı_, a first balance of 0 would equal gösterilen_'s initial value and never be
  // written.
  if (yazıldı_ && altın == gösterilen_) return;
  gösterilen_ = altın;
  yazıldı_ = true;
  t->text = std::to_string(altın);
}

double AltınSayacı::idleFor() const {
  return object().text() && izleme_.wouldChange(engine().store()) ? 0 : kForever;
}

void AltınSayacı::describe(eng::Bind<AltınSayacı>&) {}
ENG_COMPONENT(AltınSayacı, "AltınSayacı")
