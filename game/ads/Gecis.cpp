/*
 * Loads one interstitial at scene start and requests the next as soon as one is shown; a show
 * request made before loading finishes is dropped, not queued.
 */
#include "game/ads/Gecis.h"

#include "game/Settings.h"

void Gecis::sceneStart() { RequestInterstitial(); }

void Gecis::RequestInterstitial() {
  interstitial = engine().ads().createInterstitial(ayar::kGecisBirimi);
  interstitial->load(eng::ads::AdRequest::Builder().build());
}

void Gecis::ReklamGoster() {
  if (!interstitial || !interstitial->isLoaded()) return;
  interstitial->show();
  RequestInterstitial();
}

void Gecis::describe(eng::Bind<Gecis>& b) { b.action("ReklamGoster", &Gecis::ReklamGoster); }
ENG_COMPONENT(Gecis, "Gecis")
