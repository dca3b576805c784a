#include "game/hud/ReklamSonucu.h"

#include "game/ads/Odullu.h"
#include "game/data/Keys.h"

namespace {
constexpr double kNotSüresi = 2.0;  // seconds a note stays
}

void ReklamSonucu::ReklamIstendi() {
  if (engine().ads().showing()) {
    // This tap found the advert loaded: whatever an older tap waited for is here.
    beklemeyiBitir();
    izlenirse();
    return;
  }
  if (yüklenmeyiBekliyor_) return;  // one tap already waits for this advert
  if (odullu && yükleniyorNotu && odullu->yükleniyor()) {
    yüklenmeyiBekliyor_ = true;
    gösterilenÖnce_ = engine().ads().shown();
    göster(nullptr);
    yükleniyorNotu->setActive(true);
    return;
  }
  izlenirse();
}

void ReklamSonucu::izlenirse() {
  const eng::ads::Ad* ekranda = engine().ads().showing();
  if (ekranda && ekranda->kind() == eng::ads::AdKind::Rewarded) {
    bekliyor_ = true;
    kapandı_ = false;
    altınÖnce_ = engine().store().read(anahtar::altin);
    göster(nullptr);
    return;
  }
  göster(yokNotu);
}

void ReklamSonucu::frame() {
  if (yüklenmeyiBekliyor_ && engine().ads().shown() != gösterilenÖnce_) {
    beklemeyiBitir();
    return;
  }
  if (yüklenmeyiBekliyor_ && !odullu->yükleniyor()) {
    // The load has ended: loaded, the placement now shows it; failed, it
    // does nothing and "No advert" is said.
    beklemeyiBitir();
    odullu->ReklamGoster();
    izlenirse();
    return;
  }
  if (!bekliyor_ || engine().ads().showing()) return;
  if (!kapandı_) {
    kapandı_ = true;  // the reward, if earned, is stored by the end of this frame
    return;
  }
  bekliyor_ = false;
  kapandı_ = false;
  göster(engine().store().read(anahtar::altin) > altınÖnce_ ? ödülNotu : kapandıNotu);
}

void ReklamSonucu::beklemeyiBitir() {
  if (!yüklenmeyiBekliyor_) return;
  yüklenmeyiBekliyor_ = false;
  yükleniyorNotu->setActive(false);
}

void ReklamSonucu::göster(eng::Object* not_) {
  for (eng::Object* o : {ödülNotu, kapandıNotu, yokNotu, yükleniyorNotu})
    if (o) o->setActive(o == not_);
  if (!not_) return;
  silinme_ = engine().time() + kNotSüresi;
  invoke("NotlarıSil", kNotSüresi);
}

void ReklamSonucu::NotlarıSil() {
  // An older note's call finds a newer note still due to stay.
  if (engine().time() + 1e-9 < silinme_) return;
  for (eng::Object* o : {ödülNotu, kapandıNotu, yokNotu})
    if (o) o->setActive(false);
}

void ReklamSonucu::describe(eng::Bind<ReklamSonucu>& b) {
  b.field("ödülNotu", &ReklamSonucu::ödülNotu)
      .field("kapandıNotu", &ReklamSonucu::kapandıNotu)
      .field("yokNotu", &ReklamSonucu::yokNotu)
      .field("odullu", &ReklamSonucu::odullu)
      .optional()  // without them, a tap while the advert loads is told "No advert"
      .field("yükleniyorNotu", &ReklamSonucu::yükleniyorNotu)
      .optional()
      .action("ReklamIstendi", &ReklamSonucu::ReklamIstendi)
      .method("NotlarıSil", &ReklamSonucu::NotlarıSil);
}
ENG_COMPONENT(ReklamSonucu, "ReklamSonucu")
