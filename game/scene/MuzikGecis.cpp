/*
 * Switches the global listener volume between 0 and 1 and shows the button that matches it; the
 * volume is the only state, read back at scene start.
 */
#include "game/scene/MuzikGecis.h"

void MüzikGeçiş::göster(bool sesli) {
  if (Volume) Volume->setActive(sesli);
  if (Mute) Mute->setActive(!sesli);
}

void MüzikGeçiş::sceneStart() { göster(engine().audio().listenerVolume() > 0); }

void MüzikGeçiş::Sesli() {
  engine().audio().setListenerVolume(0);
  göster(false);
  if (_ses) _ses->play();  // at volume 0: not heard
}

void MüzikGeçiş::Sessiz() {
  engine().audio().setListenerVolume(1);
  göster(true);
  // The volume is raised first, so this click is heard.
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
