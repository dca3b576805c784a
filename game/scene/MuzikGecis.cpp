#include "game/scene/MuzikGecis.h"


void MüzikGeçiş::Sesli() {
  engine().audio().setListenerVolume(0);
  if (Volume) Volume->setActive(false);
  if (Mute) Mute->setActive(true);
  if (_ses) _ses->play();  // at volume 0: not heard
}

void MüzikGeçiş::Sessiz() {
  engine().audio().setListenerVolume(1);
  if (Mute) Mute->setActive(false);
  if (Volume) Volume->setActive(true);
  if (_ses) _ses->play();
}

void MüzikGeçiş::describe(eng::Bind<MüzikGeçiş>& b) {
  b.field("Volume", &MüzikGeçiş::Volume)
      .field("Mute", &MüzikGeçiş::Mute)
      .field("_ses", &MüzikGeçiş::_ses)
      .action("Sesli", &MüzikGeçiş::Sesli)
      .action("Sessiz", &MüzikGeçiş::Sessiz);
}
ENG_COMPONENT(MüzikGeçiş, "MüzikGeçiş")
