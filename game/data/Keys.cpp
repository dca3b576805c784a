// The game's keys, told to the engine once: the driver lists the progress by them.
#include "game/data/Keys.h"

#include "engine/store/Store.h"

ENG_SAVED_KEYS(anahtar::hepsi)
