// The build settings of Settings.h, checked when the game is built: a build
// with an empty ad unit id does not compile.
#include "game/Settings.h"

static_assert(ayar::kGecisBirimi[0] != '\0', "the interstitial ad unit id is empty");
static_assert(ayar::kOdulluBirimi[0] != '\0', "the rewarded ad unit id is empty");
