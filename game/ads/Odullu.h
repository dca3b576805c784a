#pragma once
// The rewarded placement: an advert the player chooses to watch for 20 gold.
// Like the interstitial one it keeps an advert loading or loaded ahead of need.
//
// The SDK raises the earned-reward notification on its own thread. The
// subscription only posts the work to the main thread; there the reward goes
// to the market's stored balance (market scene) or to the level game's
// running balance (through `sk`, the level controller as an OdulAlan). A
// reward earned after this placement is gone (its scene was left while the
// advert played) goes to the running balance of the scene shown then, if it
// keeps one, or else to the stored balance: an earned reward is never lost.

#include <memory>

#include "engine/Components.h"
#include "game/data/OdulAlan.h"

class Odullu : public eng::Component {
 public:
  static void describe(eng::Bind<Odullu>& b);
  void sceneStart() override;

  void RequestRewarded();
  void ReklamGoster();
  // Its advert is still loading: a show request now would do nothing, and
  // one made once it has loaded would show it.
  bool yükleniyor() const;
  // Main thread only. The sender and the reward record are not read: every
  // earned reward is worth the same 20 gold.
  void HandleUserEarnedReward(const void* sender, const eng::ads::Reward& reward);

  // Set in the scene.
  OdulAlan* sk = nullptr;  // the level controller; may stay empty in the market

 private:
  eng::Sound* _ses = nullptr;

  // Set by code.
  std::shared_ptr<eng::ads::RewardedAd> rewardedAd;
  // Work posted from the SDK's thread holds a weak handle on this; it is
  // dropped with the component, on the main thread, before the component goes.
  std::shared_ptr<const bool> canli_ = std::make_shared<const bool>(true);

  void AltinVer();
};
