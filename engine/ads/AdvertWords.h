#pragma once
// What the house advert says and shows: another game of ours, "Agent
// Solitaire", with three cards, a call to play it and the reward's countdown.
// Shared by the front ends, which draw the advert in the player's language.

#include "engine/ads/HouseAdvert.h"
#include "engine/core/Language.h"
#include "engine/core/Types.h"

namespace eng::ads {

struct AdvertWords {
  const char* tag;       // the "Ad" label in the corner
  const char* tagline;
  const char* play;      // the call to action
  const char* rewardIn;  // then the seconds left, then `unit`
  const char* unit;
  const char* earned;
  const char* close;     // the close button's name, for a screen reader (it shows kAdvertClose)
};
const AdvertWords& advertWords(Language language);

inline constexpr const char* kAdvertTitle = "Agent Solitaire";
inline constexpr const char* kAdvertClose = "×";

// The advert's picture, in its own 1080x1920 frame: each part with its rect,
// in drawing order. Every front end that draws the picture draws these rects
// (the page is given them by the module); how a part looks (its colours, its
// type size) is the front end's own.
enum class AdvertPart {
  Emblem,   // the game's emblem, faint, behind the cards
  Title,    // kAdvertTitle
  Card,     // one of kAdvertCards, in their order
  Tagline,  // AdvertWords::tagline
  Play,     // the call to action (a picture of a button: it takes no tap)
  Tag,      // the "Ad" label
  Close,    // the countdown's badge, then the close button (HouseAdvert::kCloseButton)
  Reward,   // a rewarded advert's countdown line
  Track,    // the countdown's bar fills this from the left
};
struct AdvertPiece {
  AdvertPart part;
  const char* name;  // as the page names it ("emblem", "title", ...)
  Rect rect;
};
inline constexpr AdvertPiece kAdvertPicture[] = {
    {AdvertPart::Emblem, "emblem", {190, 420, 700, 700}},
    {AdvertPart::Title, "title", {40, 240, 1000, 170}},
    {AdvertPart::Card, "card", {150, 650, 260, 370}},
    {AdvertPart::Card, "card", {410, 600, 260, 370}},
    {AdvertPart::Card, "card", {670, 650, 260, 370}},
    {AdvertPart::Tagline, "tagline", {40, 1110, 1000, 110}},
    {AdvertPart::Play, "play", {240, 1300, 600, 160}},
    {AdvertPart::Tag, "tag", {40, 70, 190, 80}},
    {AdvertPart::Close, "close", HouseAdvert::kCloseButton},
    {AdvertPart::Reward, "reward", {40, 1620, 1000, 100}},
    {AdvertPart::Track, "track", {140, 1760, 800, 20}},
};

// The cards, in the order of the picture's Card parts, and where a card's
// faces stand within its rect: the rank and suit in its corner, the suit
// large in its middle.
struct AdvertCard {
  const char* rank;
  const char* suit;
  bool red;
};
inline constexpr AdvertCard kAdvertCards[] = {{"K", "♥", true}, {"A", "♠", false}, {"Q", "♦", true}};
inline constexpr Rect kAdvertCardCorner{22, 12, 140, 90};
inline constexpr Rect kAdvertCardMiddle{0, 100, 260, 240};

}  // namespace eng::ads
