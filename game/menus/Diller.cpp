#include "game/menus/Diller.h"

#include <string>

#include "game/data/Dil.h"
#include "game/data/Keys.h"
#include "game/data/Sahneler.h"

void Diller::DilSec(int dil) {
  auto& store = engine().store();
  dilSec(engine(), dil);
  // The value read back, not the argument: the line shows what the store holds.
  engine().log().line(std::to_string(store.read(anahtar::dil)));
  engine().requestScene(sahne::kMenü);
  if (_ses) _ses->play();
}

void Diller::describe(eng::Bind<Diller>& b) {
  b.field("_ses", &Diller::_ses).action("DilSec", &Diller::DilSec);
}
ENG_COMPONENT(Diller, "Diller")
