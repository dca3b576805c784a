/*
 * Remembers the best score, the open level and the language's line at scene start, then shows a
 * note while the store's value is above the remembered one. Between store changes frame() works
 * from the copies it last read, and idleFor() asks the same watch whether a new read is due.
 */
#include "game/hud/BittiNotlari.h"

#include "game/data/Dil.h"
#include "game/data/Keys.h"

namespace {
constexpr int32_t kSonLevel = 3;  // "acikLeveller" reaches 4 when level 3 is passed: no level to open
}

void BittiNotları::sceneStart() {
  auto& store = engine().store();
  rekorAnahtarı_ = anahtar::skorAnahtari(store.read(anahtar::level));
  rekorÖnce_ = rekorAnahtarı_ ? store.read(*rekorAnahtarı_) : 0;
  açıkÖnce_ = store.read(anahtar::acikLeveller);
  const std::string* metin = dilMetni(store.read(anahtar::dil), TR, EN, ES, FR);
  kalıp_ = metin ? *metin : EN;
}

void BittiNotları::frame() {
  auto& store = engine().store();
  // A store that counts its writes is read again only after one.
  if (izleme_.changed(store)) {
    if (yeniRekor && rekorAnahtarı_) rekor_ = store.read(*rekorAnahtarı_);
    if (levelAçıldı) açık_ = store.read(anahtar::acikLeveller);
  }
  // Strictly greater: equalling the old best shows nothing, nor does a level without a best-score
  // key.
  if (yeniRekor) yeniRekor->setActive(rekorAnahtarı_ && rekor_ > rekorÖnce_);
  if (!levelAçıldı) return;
  const int32_t açık = açık_;
  // From 1 to 2 the line names level 2; from 3 to 4 it stays hidden, as 4 is above kSonLevel.
  const bool açıldı = açık > açıkÖnce_ && açık >= 2 && açık <= kSonLevel;
  levelAçıldı->owner->setActive(açıldı);
  if (!açıldı) return;
  // Written once a level opens; the frames after it find it written.
  if (açık == yazılanAçık_ && levelAçıldı->text == yazılan_) return;
  // Filled in on a copy, so kalıp_ keeps its {n} for the next level opened.
  std::string yazı = kalıp_;
  if (auto at = yazı.find("{n}"); at != std::string::npos) yazı.replace(at, 3, std::to_string(açık));
  yazılanAçık_ = açık;
  yazılan_ = yazı;
  levelAçıldı->text = std::move(yazı);
}

double BittiNotları::idleFor() const { return izleme_.wouldChange(engine().store()) ? 0 : kForever; }

void BittiNotları::describe(eng::Bind<BittiNotları>& b) {
  b.field("yeniRekor", &BittiNotları::yeniRekor)
      .field("levelAçıldı", &BittiNotları::levelAçıldı)
      .field("EN", &BittiNotları::EN)
      .field("ES", &BittiNotları::ES)
      .field("FR", &BittiNotları::FR)
      .field("TR", &BittiNotları::TR);
}
ENG_COMPONENT(BittiNotları, "BittiNotları")
