#pragma once
// A survival run played headless through the shipped scene, the way a player
// plays it: taps on the answer buttons and frames of a length the test picks.
// Frames of 0.25 s keep the clock's arithmetic exact in float.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "game/data/Banka.h"
#include "game/survival/Survival.h"
#include "tests/support/TestGame.h"

namespace survival_test {

inline constexpr const char* kSoruPanel = "Canvas/SoruPanel";
inline constexpr const char* kYanlisPanel = "Canvas/YanlışPanel";
inline constexpr const char* kBittiPanel = "Canvas/BittiPanel";
inline constexpr const char* kSoru = "Canvas/SoruPanel/Card/Soru";
inline constexpr const char* kZaman = "Canvas/Zaman";
inline constexpr const char* kSkor = "Canvas/Skor";
inline constexpr const char* kYanlisSkor = "Canvas/YanlışPanel/Skor";
inline constexpr const char* kBittiSkor = "Canvas/BittiPanel/Skor";
inline constexpr const char* kHarfler[] = {"A", "B", "C", "D"};

inline const eng::Color kDogruRenk{0.00f, 0.62f, 0.90f, 1};
inline const eng::Color kYanlisRenk{0.80f, 0.30f, 0.05f, 1};
inline const eng::Color kNormalRenk{0.18f, 0.20f, 0.26f, 1};

inline std::string buton(const std::string& harf) { return std::string(kSoruPanel) + "/" + harf; }

// Without adverts: a wrong answer shows none, so nothing pauses the run.
inline TestGameOptions reklamsiz(uint64_t seed = 1) {
  TestGameOptions o;
  o.seed = seed;
  o.adsFill = false;
  return o;
}

class SurvivalOyunu {
 public:
  explicit SurvivalOyunu(int dil = 2, TestGameOptions secenek = {}) : g(secenek) {
    if (auto b = bankaYukle(dil)) banka_ = std::move(*b);
    g.store().write("dil", dil);
    g.start();
    g.load(4);
  }

  Survival& s() {
    auto* p = g.component<Survival>();
    if (!p) throw std::runtime_error("no Survival in scene " + std::to_string(g.engine().sceneIndex()));
    return *p;
  }

  // In every bank the correct letter of entry i is "ABCD"[i % 4].
  std::string dogru() { return kHarfler[s().kacinciSoru % 4]; }
  std::string yanlis() { return kHarfler[(s().kacinciSoru + 1) % 4]; }

  // One frame of `saniye` in which the player taps the shown object at `path`.
  void dokun(const std::string& path, double saniye = TestGame::kFrame) {
    eng::Object& o = g.at(path);
    ASSERT_TRUE(o.activeInHierarchy()) << path << " is not shown";
    g.engine().frame(saniye, {o.canvasRect().centre(), false});
  }
  void cevapla(const std::string& harf, double saniye = TestGame::kFrame) { dokun(buton(harf), saniye); }
  void adim(double saniye, int kare = 1) {
    for (int i = 0; i < kare; ++i) g.engine().frame(saniye);
  }

  eng::Image& resim(const std::string& harf) { return *g.at(buton(harf)).image(); }

  // The question on screen is bank entry kacinciSoru, options split onto A..D.
  ::testing::AssertionResult soruGosteriliyor() {
    const int k = s().kacinciSoru;
    if (k < 0 || k >= static_cast<int>(banka_.sorular.size()))
      return ::testing::AssertionFailure() << "kacinciSoru " << k << " is outside the bank";
    if (g.text(kSoru) != banka_.sorular[k])
      return ::testing::AssertionFailure() << "question shows \"" << g.text(kSoru) << "\", entry " << k << " is \""
                                           << banka_.sorular[k] << "\"";
    const auto parcalar = secenekleriBol(banka_.cevaplar[k]);
    for (int i = 0; i < 4; ++i) {
      const std::string etiket = g.text(buton(kHarfler[i]) + "/Label");
      if (etiket != parcalar[i])
        return ::testing::AssertionFailure() << "button " << kHarfler[i] << " shows \"" << etiket << "\", entry " << k
                                             << " has \"" << parcalar[i] << "\"";
    }
    return ::testing::AssertionSuccess();
  }

  TestGame g;

 private:
  SoruSeti banka_;  // the bank of the run's language
};

}  // namespace survival_test
