#pragma once
// The notice every front end shows over the game while progress cannot be
// saved (a full disk, a read-only file or folder, no store at all), in the
// player's language, for as long as that lasts. One text for all front ends.

#include <string_view>

#include "engine/core/Language.h"

namespace eng {

class Store;

// The notice for the store's present state, in `language`: empty while saving works.
std::string_view saveNotice(const Store& store, Language language);
std::string_view saveNoticeText(Language language);

}  // namespace eng
