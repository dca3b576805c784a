#pragma once
// What the house advert says and shows: another game of ours, "Agent
// Solitaire", with three cards, a call to play it and the reward's countdown.
// Shared by the front ends that draw the advert in the player's language.

namespace eng::ads {

// The words, by the stored language code (1 tr, 2 en, 3 es, 4 fr; English
// while none is chosen).
struct AdvertWords {
  const char* tag;       // the "Ad" label in the corner
  const char* tagline;
  const char* play;      // the call to action
  const char* rewardIn;  // then the seconds left, then `unit`
  const char* unit;
  const char* earned;
  const char* close;     // the close button's name, for a screen reader (it shows kAdvertClose)
};
const AdvertWords& advertWords(int dil);

inline constexpr const char* kAdvertTitle = "Agent Solitaire";
inline constexpr const char* kAdvertClose = "×";
struct AdvertCard {
  const char* rank;
  const char* suit;
  bool red;
};
inline constexpr AdvertCard kAdvertCards[] = {{"K", "♥", true}, {"A", "♠", false}, {"Q", "♦", true}};

}  // namespace eng::ads
