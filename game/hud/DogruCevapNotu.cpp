/*
 * Watches the play controller's answer count and, when it changes, looks up the current question's
 * options and correct letter by field name and writes the matching option to the label.
 * sceneStart() finds the controller and picks the language's prefix; without a controller the note
 * stays idle.
 */
#include "game/hud/DogruCevapNotu.h"

#include "game/data/Banka.h"
#include "game/data/Dil.h"
#include "game/data/Keys.h"
#include "game/hud/Alan.h"

void DoğruCevapNotu::sceneStart() {
  kontrol_ = alan::sahibi(oyun, {"kacSoruSorduk", "kacinciSoru", "cevaplar", "dogruCevaplar"});
  const eng::FieldInfo* sayaç = kontrol_ ? kontrol_->type().field("kacSoruSorduk") : nullptr;
  // Points into the controller itself, so the count is read each frame without a lookup by name;
  // valid only while the controller lives.
  sayaç_ = sayaç && sayaç->intMember ? &(kontrol_->*sayaç->intMember) : nullptr;
  if (!kontrol_) {
    engine().log().line("DoğruCevapNotu on " + object().path() + ": no play controller on " +
                        (oyun ? oyun->path() : std::string("(none)")) + "; the correct option is not shown");
  }
  const std::string* metin = dilMetni(engine().store().read(anahtar::dil), TR, EN, ES, FR);
  önEk_ = metin ? *metin : EN;
}

void DoğruCevapNotu::frame() {
  if (!kontrol_ || !etiket) return;
  const long long sayı = sayaç_ ? *sayaç_ : 0;
  if (sayı == sayılan_) return;
  // Recorded before the checks below, so a question that fails them is tried once per count and
  // idleFor() can rest again.
  sayılan_ = sayı;
  const long long soru = alan::sayi(*kontrol_, "kacinciSoru").value_or(-1);
  const auto cevaplar = alan::metinler(*kontrol_, "cevaplar");
  const auto doğrular = alan::metinler(*kontrol_, "dogruCevaplar");
  if (soru < 0 || static_cast<std::size_t>(soru) >= cevaplar.size() || static_cast<std::size_t>(soru) >= doğrular.size())
    return;
  const std::string& harf = doğrular[soru];
  const auto seçenekler = secenekleriBol(cevaplar[soru]);
  // "C" gives index 2. A key that is not one character takes the list's size, and one below 'A'
  // wraps to a huge index; the next check refuses both.
  const std::size_t i = harf.size() == 1 ? static_cast<std::size_t>(harf[0] - 'A') : seçenekler.size();
  if (i >= seçenekler.size()) return;
  etiket->text = önEk_ + seçenekler[i];
}

double DoğruCevapNotu::idleFor() const {
  if (!kontrol_ || !etiket) return kForever;
  return (sayaç_ ? *sayaç_ : 0) == sayılan_ ? kForever : 0;
}

void DoğruCevapNotu::describe(eng::Bind<DoğruCevapNotu>& b) {
  b.field("oyun", &DoğruCevapNotu::oyun)
      .field("etiket", &DoğruCevapNotu::etiket)
      .field("EN", &DoğruCevapNotu::EN)
      .field("ES", &DoğruCevapNotu::ES)
      .field("FR", &DoğruCevapNotu::FR)
      .field("TR", &DoğruCevapNotu::TR);
}
ENG_COMPONENT(DoğruCevapNotu, "DoğruCevapNotu")
