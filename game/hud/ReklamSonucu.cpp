#include "game/hud/ReklamSonucu.h"

#include "game/data/Keys.h"

namespace {
constexpr double kNotSüresi = 2.0;  // seconds a note stays
}

void ReklamSonucu::ReklamIstendi() {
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
  if (!bekliyor_ || engine().ads().showing()) return;
  if (!kapandı_) {
    kapandı_ = true;  // the reward, if earned, is stored by the end of this frame
    return;
  }
  bekliyor_ = false;
  kapandı_ = false;
  göster(engine().store().read(anahtar::altin) > altınÖnce_ ? ödülNotu : kapandıNotu);
}

void ReklamSonucu::göster(eng::Object* not_) {
  for (eng::Object* o : {ödülNotu, kapandıNotu, yokNotu})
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
      .action("ReklamIstendi", &ReklamSonucu::ReklamIstendi)
      .method("NotlarıSil", &ReklamSonucu::NotlarıSil);
}
ENG_COMPONENT(ReklamSonucu, "ReklamSonucu")
