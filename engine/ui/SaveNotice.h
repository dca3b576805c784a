#pragma once
// The notice every front end shows over the game while progress cannot be
// saved (a full disk, a read-only file or folder, no store at all), in the
// player's language, for as long as that lasts. One text for all front ends.

#include <string_view>

namespace eng {

class Store;

// The notice for the store's present state: empty while saving works.
std::string_view saveNotice(Store& store);
// The text for a language code ("dil": 1 Turkish, 2 English, 3 Spanish,
// 4 French); English for any other code, as before a language is chosen.
std::string_view saveNoticeText(int languageCode);

}  // namespace eng
