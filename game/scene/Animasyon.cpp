#include "game/scene/Animasyon.h"

#include "game/data/Sahneler.h"

void Animasyon::created() {
  if (engine().findByTag("Animasyon").size() >= 2) engine().destroy(object());
}

void Animasyon::frame() {
  const std::string& ad = engine().sceneName();
  if (ad == sahne::kMenüAdı || ad == sahne::kOyunModuAdı) engine().keepAcrossLoads(object());
  else engine().destroy(object());
}
ENG_COMPONENT(Animasyon, "Animasyon")
