#include "game/scene/Animasyon.h"

#include "game/data/Sahneler.h"

void Animasyon::created() {
  if (engine().findByTag("Animasyon").size() >= 2) engine().destroy(object());
}

void Animasyon::frame() {
  // The scene's name changes only with a load: once decided, the rest of the
  // scene's frames have nothing to do.
  if (engine().sceneLoads() == bakılanYükleme_) return;
  bakılanYükleme_ = engine().sceneLoads();
  const std::string& ad = engine().sceneName();
  if (ad == sahne::kMenüAdı || ad == sahne::kOyunModuAdı) engine().keepAcrossLoads(object());
  else engine().destroy(object());
}
double Animasyon::idleFor() const { return engine().sceneLoads() == bakılanYükleme_ ? kForever : 0; }

ENG_COMPONENT(Animasyon, "Animasyon")
