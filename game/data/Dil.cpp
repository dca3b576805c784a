/*
 * Keeps the host's language in step with the stored code; dilSec writes first because dilYukle
 * reads the store back.
 */
#include "game/data/Dil.h"

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/data/Keys.h"

int dilYukle(eng::Engine& engine) {
  const int dil = engine.store().read(anahtar::dil);
  engine.language().set(dilDili(dil));
  return dil;
}

void dilSec(eng::Engine& engine, int dil) {
  engine.store().write(anahtar::dil, dil);
  dilYukle(engine);
}
