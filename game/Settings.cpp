// The game's components register themselves, each at the bottom of its own
// .cpp; this library is linked whole (an OBJECT library) so that none of those
// registrations is dropped by the linker.
#include "game/Settings.h"

static_assert(ayar::kGecisBirimi[0] != '\0', "the interstitial ad unit id is empty");
static_assert(ayar::kOdulluBirimi[0] != '\0', "the rewarded ad unit id is empty");
