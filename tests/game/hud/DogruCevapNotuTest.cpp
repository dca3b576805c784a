// The wrong panel names the correct option, in the chosen language, in level
// play and in survival. The expected option is found in the bank by the
// question on screen, not through the controller.
#include <gtest/gtest.h>

#include <string>

#include "game/data/Banka.h"
#include "tests/game/level/LevelPlay.h"
#include "tests/game/survival/SurvivalOyunu.h"

namespace {

// "C) ..." for the question the player sees now, from the language's bank.
std::string dogruSecenek(int dil, const std::string& soru) {
  auto banka = bankaYukle(dil);
  if (!banka) return "<no bank>";
  for (std::size_t i = 0; i < banka->sorular.size(); ++i)
    if (banka->sorular[i] == soru) return secenekleriBol(banka->cevaplar[i])[i % 4];
  return "<no question \"" + soru + "\">";
}

struct Dil {
  int kod;
  const char* onEk;
};
constexpr Dil kDiller[] = {{1, "Doğru cevap: "}, {2, "Correct answer: "}, {3, "Respuesta correcta: "}, {4, "Bonne réponse : "}};

TEST(DoğruCevapNotu, TheLevelGamesWrongPanelNamesTheAnsweredQuestionsCorrectOption) {
  for (const auto& d : kDiller) {
    auto g = levelplay::oyun({.dil = d.kod});
    for (int soru = 0; soru < 3; ++soru) {
      const std::string beklenen = d.onEk + dogruSecenek(d.kod, g->text("Canvas/SoruSistemi/Kart/Soru"));
      const std::string dogru = levelplay::dogruHarf(*g);
      levelplay::cevapla(*g, false);
      // Only the chosen button is coloured: the answer is told, not shown on the buttons.
      EXPECT_EQ(levelplay::resim(*g, levelplay::cevapYolu(dogru)).color, levelplay::kNormalRenk);
      g->wait(0.5);
      ASSERT_TRUE(g->shown(levelplay::kYanlisPanel));
      // The next question is already drawn behind the panel; the note is of the one answered.
      EXPECT_EQ(g->text("Canvas/YanlisPanel/DogruCevap"), beklenen) << "language " << d.kod << ", question " << soru;
      g->tap("Canvas/YanlisPanel/Devam");
    }
  }
}

TEST(DoğruCevapNotu, ACorrectAnswerOrASkipInBetweenDoesNotLeaveAStaleNote) {
  auto g = levelplay::oyun({.altin = 500});
  levelplay::cevapla(*g, true);
  levelplay::panelGec(*g);
  g->tap(levelplay::kPas);  // the skip joker counts an answer too
  levelplay::panelGec(*g);
  const std::string beklenen = "Correct answer: " + dogruSecenek(2, g->text("Canvas/SoruSistemi/Kart/Soru"));
  levelplay::cevapla(*g, false);
  g->wait(0.5);
  EXPECT_EQ(g->text("Canvas/YanlisPanel/DogruCevap"), beklenen);
}

TEST(DoğruCevapNotu, SurvivalsWrongPanelNamesTheCorrectOption) {
  for (const auto& d : kDiller) {
    survival_test::SurvivalOyunu s(d.kod, survival_test::reklamsiz());
    s.cevapla(s.dogru());
    s.g.wait(0.5);
    const std::string beklenen = d.onEk + dogruSecenek(d.kod, s.g.text(survival_test::kSoru));
    s.cevapla(s.yanlis());
    s.g.wait(0.5);
    ASSERT_TRUE(s.g.shown(survival_test::kYanlisPanel));
    EXPECT_EQ(s.g.text("Canvas/YanlışPanel/DogruCevap"), beklenen) << "language " << d.kod;
  }
}

}  // namespace
