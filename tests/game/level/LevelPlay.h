#pragma once
// Plays the real level play scene (build index 3) headless for the level and
// market tests: a game started on a stored language, level and balance, the
// controller's code-set fields read through its type table (as the driver's
// `field` command reads them: tests/support/Field.h), and a player's moves by
// object path.

#include <memory>
#include <string>
#include <vector>

#include "game/level/SoruKontrol.h"
#include "tests/support/Field.h"
#include "tests/support/TestGame.h"

namespace levelplay {

inline constexpr const char* kSoru = "Canvas/SoruSistemi";
inline constexpr const char* kPas = "Canvas/SoruSistemi/Pas";
inline constexpr const char* kEle = "Canvas/SoruSistemi/Ele";
inline constexpr const char* kAltinAl = "Canvas/UstBar/AltinAl";
inline constexpr const char* kAltinText = "Canvas/UstBar/Altin/Miktar";
inline constexpr const char* kDogruPanel = "Canvas/DogruPanel";
inline constexpr const char* kYanlisPanel = "Canvas/YanlisPanel";
inline constexpr const char* kBittiPanel = "Canvas/BittiPanel";
inline constexpr const char* kYetersiz = "Canvas/YetersizAltin";
inline constexpr const char* kProgress = "Canvas/Progress";
inline const std::vector<std::string> kHarfler = {"A", "B", "C", "D"};

inline const eng::Color kDogruRenk{0.00f, 0.62f, 0.90f, 1};
inline const eng::Color kYanlisRenk{0.80f, 0.30f, 0.05f, 1};
inline const eng::Color kNormalRenk{0.18f, 0.20f, 0.26f, 1};

inline std::string cevapYolu(const std::string& harf) { return std::string(kSoru) + "/" + harf; }

struct Baslangic {
  int dil = 2;
  int level = 1;
  int altin = 100;
  TestGameOptions secenekler = {};
};

// A game on the menu with the stored values, then the level play scene loaded.
inline std::unique_ptr<TestGame> oyun(const Baslangic& b = {}) {
  auto g = std::make_unique<TestGame>(b.secenekler);
  g->store().write("dil", b.dil);
  g->store().write("level", b.level);
  g->store().write("altin", b.altin);
  g->start();
  g->load(3);
  return g;
}

inline SoruKontrol& sk(TestGame& g) {
  SoruKontrol* s = g.component<SoruKontrol>();
  if (!s) throw std::runtime_error("no SoruKontrol in scene " + std::to_string(g.engine().sceneIndex()));
  return *s;
}

template <class V>
V alan(TestGame& g, const std::string& ad) {
  return testsupport::field<V>(sk(g), ad);
}
inline int sayi(TestGame& g, const std::string& ad) { return alan<int32_t>(g, ad); }
using Liste = std::vector<std::string>;

inline std::string dogruHarf(TestGame& g) {
  return alan<Liste>(g, "dogruCevaplar").at(static_cast<std::size_t>(sayi(g, "kacinciSoru")));
}
inline std::string yanlisHarf(TestGame& g) {
  const std::string d = dogruHarf(g);
  return d == "A" ? "B" : "A";
}

// Taps the right or a wrong answer of the question on screen. An interstitial
// that the answer brings up is closed at once, as an impatient player would:
// game time stands still under it, so nothing else changes.
inline void cevapla(TestGame& g, bool dogru) {
  g.tap(cevapYolu(dogru ? dogruHarf(g) : yanlisHarf(g)));
  if (g.ads().showing()) g.ads().finishShowing(false);
}

// After an answer: waits for its result panel and, unless the level game is
// over, goes back to the question.
inline void panelGec(TestGame& g) {
  g.wait(0.5);
  for (const char* panel : {kDogruPanel, kYanlisPanel})
    if (g.shown(panel)) g.tap(std::string(panel) + "/Devam");
}

inline eng::Image& resim(TestGame& g, const std::string& yol) { return *g.at(yol).image(); }
inline std::string hucre(int k) { return std::string(kProgress) + "/H" + std::to_string(k); }

inline int tiklamalar(TestGame& g) {
  int n = 0;
  for (auto& p : g.audio().take())
    if (p.clip == "sounds/click.wav") ++n;
  return n;
}

}  // namespace levelplay
