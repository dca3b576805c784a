#include "game/menus/LevelKontrol.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/data/Keys.h"

namespace {

constexpr int kLevelSayısı = 3;  // three levels, three best scores
constexpr int kSoruSayısı = 15;  // questions in a level game: the label's denominator

eng::Object* yüz(eng::Button* b, std::size_t i) { return b ? b->owner->child(i) : nullptr; }

}  // namespace

void LevelKontrol::sceneStart() {
  auto& store = engine().store();
  int acik = store.read(anahtar::acikLeveller);
  if (acik <= 0) {
    store.write(anahtar::acikLeveller, 1);
    acik = store.read(anahtar::acikLeveller);
  }
  // Every button is open before any label is written.
  LevelAç(acik);
  PuanYazdir(acik);
}

void LevelKontrol::LevelAç(int acik) {
  // A count of 4 means level 3 is passed too; a damaged store may hold more.
  // Either way only the buttons that exist are opened.
  const int n = std::min<int>(acik, static_cast<int>(levelButonlari.size()));
  for (int i = 0; i < n; ++i) {
    eng::Button* b = levelButonlari[i];
    if (!b) continue;
    b->interactable = true;
    if (auto* açık = yüz(b, 0)) açık->setActive(true);
    if (auto* kilit = yüz(b, 1)) kilit->setActive(false);
  }
}

void LevelKontrol::PuanYazdir(int acik) {
  auto& store = engine().store();
  const std::array<int, kLevelSayısı> skorlar = {store.read(anahtar::skor1), store.read(anahtar::skor2),
                                                  store.read(anahtar::skor3)};
  const int n = std::min({acik, kLevelSayısı, static_cast<int>(levelButonlari.size())});
  for (int i = 0; i < n; ++i) {
    eng::Object* açık = yüz(levelButonlari[i], 0);
    eng::Object* etiket = açık ? açık->child(2) : nullptr;
    if (!etiket || !etiket->text()) {
      engine().log().line("LevelKontrol: level " + std::to_string(i + 1) + " button has no score label");
      continue;
    }
    // The stored best as it is, even one outside 0..15 from a damaged store.
    etiket->text()->text = "(" + std::to_string(skorlar[i]) + "/" + std::to_string(kSoruSayısı) + ")";
  }
}

void LevelKontrol::describe(eng::Bind<LevelKontrol>& b) { b.field("levelButonlari", &LevelKontrol::levelButonlari); }
ENG_COMPONENT(LevelKontrol, "LevelKontrol")
