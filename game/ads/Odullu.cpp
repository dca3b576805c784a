#include "game/ads/Odullu.h"

#include "game/Settings.h"
#include "game/data/Altin.h"
#include "game/data/Keys.h"
#include "game/data/Sahneler.h"

namespace {

// The stored balance + 20, read and written at once.
void depoyaAltinEkle(eng::Store& store) {
  store.write(anahtar::altin, altin::ekle(store.read(anahtar::altin), altin::kOdul));
}

// A reward whose placement is gone goes where the scene shown now keeps the
// balance: a level game's running balance (which would write over the store
// at its next change), or else the store.
void sahipsizOdul(eng::Engine& motor) {
  OdulAlan* alan = nullptr;
  motor.forEachObject([&](eng::Object& o) {
    if (!alan) alan = o.component<OdulAlan>();
  });
  if (alan) {
    alan->OdulAl();
  } else {
    depoyaAltinEkle(motor.store());
  }
}

}  // namespace

void Odullu::sceneStart() { RequestRewarded(); }

void Odullu::RequestRewarded() {
  rewardedAd = engine().ads().createRewarded(ayar::kOdulluBirimi);
  // Runs where the SDK delivers (its own thread, or the frame's notification
  // pump when it runs thread-free): it reads nothing of the game and only
  // hands the work to the main thread. The engine outlives every notification (the
  // host drains them before it goes).
  eng::Engine* motor = &engine();
  std::weak_ptr<const bool> canli = canli_;
  rewardedAd->onUserEarnedReward([motor, canli, this](eng::ads::Ad& sender, const eng::ads::Reward& reward) {
    std::shared_ptr<eng::ads::Ad> gonderen = sender.shared_from_this();
    motor->mainThread().post([motor, canli, this, gonderen = std::move(gonderen), reward] {
      if (canli.expired()) {
        sahipsizOdul(*motor);
        return;
      }
      HandleUserEarnedReward(gonderen.get(), reward);
    });
  });
  rewardedAd->load(eng::ads::AdRequest::Builder().build());
}

bool Odullu::yükleniyor() const {
  return rewardedAd && rewardedAd->state() == eng::ads::AdState::Loading;
}

void Odullu::ReklamGoster() {
  if (!rewardedAd || !rewardedAd->isLoaded()) return;
  rewardedAd->show();
  RequestRewarded();
  if (_ses) _ses->play();
}

void Odullu::HandleUserEarnedReward(const void*, const eng::ads::Reward&) {
  // The scene that is current now, not the one in which the advert was asked for.
  if (engine().sceneIndex() == sahne::kMarket) {
    AltinVer();
  } else if (sk) {
    sk->OdulAl();
  } else {
    // A placement outside the market without its level controller: the
    // reward still reaches the stored balance.
    AltinVer();
  }
}

void Odullu::AltinVer() { depoyaAltinEkle(engine().store()); }

void Odullu::describe(eng::Bind<Odullu>& b) {
  b.field("sk", &Odullu::sk, "SoruKontrol")
      .optional()  // the market hands the reward to no level controller
      .field("_ses", &Odullu::_ses)
      .action("ReklamGoster", &Odullu::ReklamGoster)
      .action("RequestRewarded", &Odullu::RequestRewarded);
}
ENG_COMPONENT(Odullu, "Odullu")
