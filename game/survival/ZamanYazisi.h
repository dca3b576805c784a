#pragma once
// The survival clock's label: seconds with one digit after the separator.
// The separator follows the player's language, not the device's number
// format, so the clock reads the same as the rest of the game's texts.

#include <string>

// ',' for Turkish (1), Spanish (3) and French (4); '.' for English (2) and
// for any code without a language.
char ondalikAyiraci(int dil);

// One decimal, rounded half away from zero on the clock's exact value:
// 59.25 -> "59,3", -0.5 -> "-0,5". A value that rounds to zero has no sign
// ("0,0"), since "-0,0" is not a time a player can read.
std::string zamanYazisi(float saniye, char ayirac);
