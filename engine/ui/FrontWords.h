#pragma once
// Words a front end says itself, outside the scenes, in the player's language.
// In each line "{}" stands for the number or the address put in its place.

#include <string>
#include <string_view>

#include "engine/core/Language.h"

namespace eng {

struct FrontWords {
  const char* openInBrowser;  // before an address the game asked to open, where no browser can be opened
  // The notice of a terminal below the game's smallest size: three lines.
  const char* needsTerminal;  // "The game needs a terminal"
  const char* atLeast;        // "of at least {} cells"
  const char* thisOne;        // "(this one is {})"
  // The terminal's advert, which says by keys what the window shows.
  const char* adHeading;      // "ADVERTISEMENT"
  const char* adClosesIn;     // "You can close this in {} s"
  const char* adPressToClose; // "Press Enter to close"
  const char* adCloseEarly;   // "Esc closes it without the reward"
  const char* adSkip;         // a rewarded advert's close box, beside "×"
  // What a screen reader says.
  const char* back;           // the back control (it shows an arrow)
  const char* gold;           // a gold balance: "{} gold"
  // The page's panel while another tab of the site plays (one tab at a time).
  const char* openElsewhere;  // "The game is open in another tab."
  const char* takenElsewhere; // "The game is now playing in another tab." (this tab was taken over)
  const char* playHere;       // the panel's button: this tab plays instead
  // The page once the player has quit (a browser tab does not close itself).
  const char* goodbye;        // "Goodbye!"
  const char* playAgain;      // its button: the game starts again on what is stored
  // The page's notice on a phone held sideways (the game pauses under it).
  const char* turnUpright;    // "Turn your phone upright to play."
};
const FrontWords& frontWords(Language language);

// `line` with its "{}" replaced by `what`.
std::string fillIn(std::string_view line, std::string_view what);

}  // namespace eng
