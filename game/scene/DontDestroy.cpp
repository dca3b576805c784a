#include "game/scene/DontDestroy.h"


void DontDestroy::created() {
  // Both counts are taken before anything is asked to go; an object asked to
  // go this frame still counts.
  const auto müzik = engine().findByTag("Music").size();
  const auto animasyon = engine().findByTag("Animasyon").size();
  if (müzik >= 2) engine().destroy(object());
  if (animasyon >= 2) engine().destroy(object());
  engine().keepAcrossLoads(object());
}
ENG_COMPONENT(DontDestroy, "DontDestroy")
