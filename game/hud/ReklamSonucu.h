#pragma once
// What became of a rewarded advert the player asked for, said on screen: the
// reward confirmed ("+20 gold"), or why there was none (closed before its
// end, or no advert loaded). Bound on the advert button after the placement's
// own action, so it sees whether that action put an advert on screen:
//
//   "onClick": [{... "method": "ReklamGoster"},
//               {"target": "Canvas/ReklamSonucu", "component": "ReklamSonucu", "method": "ReklamIstendi"}]
//
// The reward reaches the stored balance in the frame the advert closes; the
// verdict is given in the next frame, on what the stored balance did.
// Each note stays 2 s; a newer one replaces it.
//
// Where the scene also names its placement (`odullu`) and a loading note, a
// tap while the placement's advert is still loading is not refused: the
// loading note shows until the load ends, and then the placement is asked
// again (it shows the advert), or the load failed and "No advert" is said.
// The placement itself still shows only a loaded advert. If another advert
// comes on screen while the tap waits (an interstitial between questions),
// the player has moved on: the wait ends quietly rather than put the
// rewarded advert straight after it.

#include <cstdint>

#include "engine/Components.h"

class Odullu;

class ReklamSonucu : public eng::Component {
 public:
  static void describe(eng::Bind<ReklamSonucu>& b);
  void frame() override;
  // Until a load it waits for ends or the advert it asked for closes (its
  // notes go by a delayed call).
  double idleFor() const override { return yüklenmeyiBekliyor_ || bekliyor_ ? 0 : kForever; }

  void ReklamIstendi();  // after the placement was asked to show its advert

  // Set in the scene: three notes, hidden until needed.
  eng::Object* ödülNotu = nullptr;     // "+20 gold"
  eng::Object* kapandıNotu = nullptr;  // "No reward: the advert was closed early"
  eng::Object* yokNotu = nullptr;      // "No advert available right now"
  // Optional, set together.
  Odullu* odullu = nullptr;                // the placement the button asks
  eng::Object* yükleniyorNotu = nullptr;  // "Loading an advert…", while a tap waits for it

 private:
  void NotlarıSil();
  void göster(eng::Object* not_);
  void izlenirse();  // after a show request: waits for the advert if it is on screen
  void beklemeyiBitir();

  bool yüklenmeyiBekliyor_ = false;  // a tap waits for the placement's load
  std::uint64_t gösterilenÖnce_ = 0;  // adverts shown when it began to wait

  bool bekliyor_ = false;   // an advert it asked for is on screen
  bool kapandı_ = false;    // ... and closed in the last frame
  int32_t altınÖnce_ = 0;   // the stored balance when it was shown
  double silinme_ = 0;      // game time at which the note on screen goes
};
