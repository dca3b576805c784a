#pragma once
// The interstitial placement: keeps one advert loading or loaded ahead of
// need. Its callers decide when to show one; a show request finds the advert
// loaded and shows it, or does nothing.

#include <memory>

#include "engine/Components.h"

class Gecis : public eng::Component {
 public:
  static void describe(eng::Bind<Gecis>& b);
  void sceneStart() override;

  void ReklamGoster();

 private:
  // Set by code. The shown advert stays alive in the SDK until it is closed,
  // so replacing the handle right after a show is safe.
  std::shared_ptr<eng::ads::InterstitialAd> interstitial;

  // Helpers.
  void RequestInterstitial();
};
