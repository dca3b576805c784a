// A survival run in the shipped scene: answers, the advert and the panels,
// the ends of a run, the draws and a stored language with no bank.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/game/survival/SurvivalOyunu.h"

namespace {

using namespace survival_test;

// Answers true at the first live interstitial that has finished loading. The wrong-answer test
// needs one, because with nothing loaded no advert opens.
bool yukluGecisVar(TestGame& g) {
  for (auto& ad : g.ads().alive())
    if (ad->kind() == eng::ads::AdKind::Interstitial && ad->isLoaded()) return true;
  return false;
}

// take() hands over the sounds played since the last call, so each count starts from zero. Calling
// this and ignoring the result throws away earlier clicks.
int tiklama(TestGame& g) {
  int n = 0;
  for (auto& p : g.audio().take()) n += p.clip == "sounds/click.wav";
  return n;
}

TEST(Survival, ACorrectAnswerScoresAtOnceAndTheNextQuestionFollowsHalfASecondLater) {
  SurvivalOyunu o;
  EXPECT_EQ(o.g.text(kSkor), "Score=0");
  EXPECT_TRUE(o.soruGosteriliyor());
  for (const char* h : kHarfler) EXPECT_EQ(o.resim(h).color, kNormalRenk) << h;
  o.g.wait(1.0);
  tiklama(o.g);

  const std::string harf = o.dogru();
  o.cevapla(harf);
  EXPECT_EQ(o.g.text(kSkor), "Score=1");
  EXPECT_EQ(o.s().skor, 1);
  EXPECT_EQ(o.s().kacSoruSorduk, 1);
  EXPECT_FALSE(o.s().oyunAktif);
  EXPECT_EQ(tiklama(o.g), 1);
  for (const char* h : kHarfler) {
    EXPECT_EQ(o.resim(h).color, h == harf ? kDogruRenk : kNormalRenk) << h;
    EXPECT_EQ(o.resim(h).asset, "buton") << h;
  }

  // A second tap in the pause is dropped.
  o.cevapla(o.yanlis());
  EXPECT_EQ(o.s().kacSoruSorduk, 1);
  EXPECT_EQ(tiklama(o.g), 0);

  // At 60 frames a second the half second is 30 frames. Frame 29 must still show the coloured
  // button and a shut gate; frame 30 brings the new question, resets the colours and opens the
  // gate.
  o.g.frames(28);  // 29 frames since the answer
  EXPECT_FALSE(o.s().oyunAktif);
  EXPECT_EQ(o.resim(harf).color, kDogruRenk);
  o.g.frames(1);  // 0.5 s
  EXPECT_TRUE(o.s().oyunAktif);
  for (const char* h : kHarfler) EXPECT_EQ(o.resim(h).color, kNormalRenk) << h;
  EXPECT_TRUE(o.soruGosteriliyor());
  EXPECT_EQ(o.g.text(kSkor), "Score=1");

  o.g.wait(1.0);
  EXPECT_FALSE(o.g.shown(kYanlisPanel));
  EXPECT_EQ(o.g.ads().showing(), nullptr);
}

TEST(Survival, AWrongAnswerKeepsTheScoreShowsAnAdvertAndThenTheWrongPanel) {
  SurvivalOyunu o;
  o.g.wait(0.5);
  for (int i = 0; i < 2; ++i) {
    o.cevapla(o.dogru());
    o.g.wait(0.5);
  }
  ASSERT_TRUE(yukluGecisVar(o.g));
  tiklama(o.g);

  const std::string harf = o.yanlis();
  o.cevapla(harf);
  EXPECT_EQ(o.g.text(kSkor), "Score=2");
  EXPECT_EQ(o.s().skor, 2);
  EXPECT_EQ(o.s().kacSoruSorduk, 3);
  EXPECT_FALSE(o.s().oyunAktif);
  EXPECT_EQ(o.resim(harf).color, kYanlisRenk);
  EXPECT_EQ(o.resim(harf).asset, "buton");
  EXPECT_EQ(o.resim(o.dogru()).color, kNormalRenk);  // the correct one is not revealed
  EXPECT_EQ(tiklama(o.g), 0);

  // The advert covers the screen and the game stands still under it.
  ASSERT_NE(o.g.ads().showing(), nullptr);
  EXPECT_EQ(o.g.ads().showing()->kind(), eng::ads::AdKind::Interstitial);
  const float zaman = o.s().zaman;
  o.g.wait(3.0);
  EXPECT_EQ(o.s().zaman, zaman);
  EXPECT_FALSE(o.g.shown(kYanlisPanel));
  EXPECT_TRUE(o.g.shown(kSoruPanel));

  // The half second before the wrong panel starts to pass only once the advert closes: the 3 s
  // under it counted for nothing, and 30 further frames are needed.
  o.g.ads().finishShowing(false);
  o.g.frames(29);
  EXPECT_FALSE(o.g.shown(kYanlisPanel));
  o.g.frames(1);
  EXPECT_TRUE(o.g.shown(kYanlisPanel));
  EXPECT_FALSE(o.g.shown(kSoruPanel));
  EXPECT_FALSE(o.g.shown(kBittiPanel));
  EXPECT_EQ(o.g.text(kYanlisSkor), "Score = (2/45)");
  EXPECT_EQ(o.g.text(kSkor), "Score=2");
  EXPECT_LT(o.s().zaman, zaman);  // the clock runs on behind the panel

  // The handler is called directly because the question panel is hidden and a tap would not reach
  // its buttons. The shut gate alone must refuse the answer.
  o.s().CevapKontrol(o.dogru());
  EXPECT_EQ(o.s().kacSoruSorduk, 3);
  EXPECT_EQ(o.s().skor, 2);

  // Replay is a fresh run.
  o.dokun(std::string(kYanlisPanel) + "/Replay");
  ASSERT_EQ(o.g.engine().sceneIndex(), 4);
  EXPECT_EQ(o.s().skor, 0);
  EXPECT_EQ(o.s().kacSoruSorduk, 0);
  EXPECT_EQ(o.s().zaman, 60.0f);
  EXPECT_EQ(o.g.text(kSkor), "Score=0");
  EXPECT_TRUE(o.g.shown(kSoruPanel));
  EXPECT_FALSE(o.g.shown(kYanlisPanel));
}

TEST(Survival, AfterAWrongAnswerTheClockRunsOnAndTheFinishedPanelJoinsAtZero) {
  SurvivalOyunu o(2, reklamsiz());
  o.adim(0.25);
  o.cevapla(o.yanlis(), 0.25);
  o.adim(0.25, 2);
  EXPECT_TRUE(o.g.shown(kYanlisPanel));
  EXPECT_FALSE(o.g.shown(kBittiPanel));
  EXPECT_EQ(o.g.text(kYanlisSkor), "Score = (0/45)");
  // Four steps of 0.25 s have passed, one before the answer, one with it and two after, so 60 - 1
  // = 59. Quarters are exact in binary, so the floats can be compared exactly.
  EXPECT_EQ(o.s().zaman, 59.0f);

  // 235 steps take 58.75 s and leave 0.25 s, the last value above zero. The next step lands on
  // exactly 0, which already counts as time up.
  o.adim(0.25, 235);
  EXPECT_EQ(o.s().zaman, 0.25f);
  EXPECT_FALSE(o.g.shown(kBittiPanel));
  o.adim(0.25);
  EXPECT_TRUE(o.g.shown(kBittiPanel));
  EXPECT_TRUE(o.g.shown(kYanlisPanel));
  EXPECT_FALSE(o.g.shown(kSoruPanel));
  o.adim(0.25, 4);
  EXPECT_EQ(o.g.text(kZaman), "-1.0");
  EXPECT_EQ(o.g.text(kYanlisSkor), "Score = (0/45)");
}

TEST(Survival, TimeUpInThePauseAfterACorrectAnswerStillBringsTheNextQuestionThenShutsTheGate) {
  SurvivalOyunu o;
  o.adim(0.25, 4);
  const std::string harf = o.dogru();
  o.cevapla(harf, 0.25);
  ASSERT_FALSE(o.s().oyunAktif);
  // Play cannot get here (the answer has just added 3 s and a frame is at
  // most 1/3 s), so the clock is set by hand.
  o.s().zaman = 0.2f;

  o.adim(0.25);
  EXPECT_TRUE(o.g.shown(kBittiPanel));
  EXPECT_FALSE(o.g.shown(kSoruPanel));
  EXPECT_FALSE(o.s().oyunAktif);
  EXPECT_EQ(o.resim(harf).color, kDogruRenk);

  // With the text blanked, the check below can pass only if a new question is written, not because
  // the old one was left standing.
  o.g.at(kSoru).text()->text.clear();
  o.adim(0.25);  // 0.5 s since the answer: the clock's step, then the delayed one
  // The order within the frame decides this: the clock's step shuts the gate and the delayed step
  // then opens it again. It stays open until the next frame's clock step, which finds the time
  // still below zero.
  EXPECT_TRUE(o.s().oyunAktif);
  EXPECT_TRUE(o.soruGosteriliyor());
  for (const char* h : kHarfler) EXPECT_EQ(o.resim(h).color, kNormalRenk) << h;
  EXPECT_EQ(o.s().kacSoruSorduk, 1);
  EXPECT_FALSE(o.g.shown(kSoruPanel));
  EXPECT_TRUE(o.g.shown(kBittiPanel));

  o.adim(0.25);
  EXPECT_FALSE(o.s().oyunAktif);
  EXPECT_FALSE(o.g.shown(kSoruPanel));
}

TEST(Survival, TimeUpInThePauseAfterAWrongAnswerShowsTheFinishedPanelThenTheWrongOne) {
  SurvivalOyunu o(2, reklamsiz());
  // 239 steps use 59.75 s and leave 0.25 s, so the answer's own frame is the one that brings the
  // clock to zero.
  o.adim(0.25, 239);
  ASSERT_TRUE(o.s().oyunAktif);
  o.cevapla(o.yanlis(), 0.25);  // judged, then the same frame's clock step reaches zero
  EXPECT_EQ(o.s().kacSoruSorduk, 1);
  EXPECT_TRUE(o.g.shown(kBittiPanel));
  EXPECT_FALSE(o.g.shown(kYanlisPanel));
  EXPECT_FALSE(o.g.shown(kSoruPanel));
  EXPECT_EQ(o.g.ads().showing(), nullptr);  // nothing loaded: no advert, no pause

  o.adim(0.25);
  EXPECT_FALSE(o.g.shown(kYanlisPanel));
  o.adim(0.25);
  EXPECT_TRUE(o.g.shown(kYanlisPanel));
  EXPECT_TRUE(o.g.shown(kBittiPanel));
  EXPECT_EQ(o.g.text(kYanlisSkor), "Score = (0/45)");
  EXPECT_EQ(o.g.text(kBittiSkor), "Time's up!");
}

// One way for the 61st answer to go: the panel it must open, the path and text of that panel's
// score, and the final skor, 60 plus one if right.
struct SonCevap {
  const char* ad;
  bool dogru;
  const char* panel;
  const char* skorYolu;
  const char* metin;
  int skor;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const SonCevap& p, std::ostream* os) { *os << p.ad << " last answer"; }

class SurvivalCap : public ::testing::TestWithParam<SonCevap> {};

TEST_P(SurvivalCap, TheSixtyFirstAnswerEndsTheRun) {
  const SonCevap& p = GetParam();
  SurvivalOyunu o(2, reklamsiz());
  // Each round spends 0.75 s and a right answer adds 3 s, so the clock cannot end the run first.
  // The gate must still open after answer 60.
  for (int i = 0; i < 60; ++i) {
    o.cevapla(o.dogru(), 0.25);
    o.adim(0.25, 2);
    ASSERT_TRUE(o.s().oyunAktif) << "after answer " << i + 1;
  }
  EXPECT_EQ(o.g.text(kSkor), "Score=60");

  o.cevapla(p.dogru ? o.dogru() : o.yanlis(), 0.25);
  EXPECT_EQ(o.s().kacSoruSorduk, 61);
  EXPECT_EQ(o.g.text(kSkor), "Score=" + std::to_string(p.skor));
  o.adim(0.25);
  EXPECT_FALSE(o.g.shown(p.panel));
  o.adim(0.25);
  EXPECT_TRUE(o.g.shown(p.panel));
  EXPECT_EQ(o.g.text(p.skorYolu), p.metin);
  EXPECT_FALSE(o.s().oyunAktif);
  ASSERT_GT(o.s().zaman, 0.0f);
  if (p.dogru) {
    // The question panel stays under the finished panel, its buttons reset.
    EXPECT_FALSE(o.g.shown(kYanlisPanel));
    EXPECT_TRUE(o.g.shown(kSoruPanel));
    for (const char* h : kHarfler) EXPECT_EQ(o.resim(h).color, kNormalRenk) << h;
    o.cevapla(o.dogru());  // a tap where the answer button is lands on the panel
  } else {
    EXPECT_FALSE(o.g.shown(kBittiPanel));
    EXPECT_FALSE(o.g.shown(kSoruPanel));
  }

  for (const char* h : kHarfler) o.s().CevapKontrol(h);
  o.adim(0.25, 8);
  EXPECT_EQ(o.s().kacSoruSorduk, 61);
  EXPECT_EQ(o.s().skor, p.skor);
  EXPECT_TRUE(o.g.shown(p.panel));
  EXPECT_EQ(o.g.text(p.skorYolu), p.metin);
}

INSTANTIATE_TEST_SUITE_P(
    LastAnswer, SurvivalCap,
    ::testing::Values(SonCevap{"Correct", true, kBittiPanel, kBittiSkor, "Score = (61/45)", 61},
                      SonCevap{"Wrong", false, kYanlisPanel, kYanlisSkor, "Score = (60/45)", 60}),
    [](const auto& info) { return std::string(info.param.ad); });

TEST(Survival, DrawsComeFromTheFirst46EntriesAndMayRepeatInARow) {
  SurvivalOyunu o(2, reklamsiz(7));
  std::vector<int> cekilen;
  int artArda = 0;
  for (int tur = 0; tur < 20; ++tur) {
    if (tur > 0) o.g.load(4);  // a fresh run
    // A run yields 61 draws: the opening question and one after each of 60 right answers. The last
    // is recorded but not answered.
    for (int i = 0; i <= 60; ++i) {
      const int k = o.s().kacinciSoru;
      ASSERT_TRUE(o.soruGosteriliyor()) << "run " << tur << ", draw " << i;
      // A run's first draw has no predecessor in that run, so it is not compared; for the very
      // first, back() on the empty cekilen would be undefined.
      if (i > 0 && k == cekilen.back()) ++artArda;
      cekilen.push_back(k);
      if (i == 60) break;
      o.cevapla(o.dogru(), 0.25);
      o.adim(0.25, 2);
    }
  }
  ASSERT_EQ(cekilen.size(), 20u * 61u);
  // The set is sorted, so its ends are the smallest and largest draw. 46 distinct values from 0 to
  // 45 leave no entry out.
  const std::set<int> farkli(cekilen.begin(), cekilen.end());
  EXPECT_EQ(*farkli.begin(), 0);
  EXPECT_EQ(*farkli.rbegin(), 45);   // 46 and 47 never come
  EXPECT_EQ(farkli.size(), 46u);     // and every entry below them does
  EXPECT_GT(artArda, 0);
}

class SurvivalLanguage : public ::testing::TestWithParam<int> {};

TEST_P(SurvivalLanguage, ACodeWithoutABankSendsThePlayerToTheLanguageChoice) {
  const int dil = GetParam();
  TestGame g;
  g.store().write("dil", dil);
  g.start();
  g.log();
  g.load(4);
  // Still scene 4: load() has run the scene's start-up but not yet the frame that leaves it, which
  // is what lets the component be inspected below.
  ASSERT_EQ(g.engine().sceneIndex(), 4);
  const auto satirlar = g.log();
  const std::string beklenen =
      "Survival: no question bank for language code " + std::to_string(dil) + ", going to the language choice";
  EXPECT_NE(std::find(satirlar.begin(), satirlar.end(), beklenen), satirlar.end()) << beklenen;

  auto* s = g.component<Survival>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->oyunAktif);
  EXPECT_TRUE(s->sorular.empty());
  EXPECT_EQ(g.text(kSoru), "");  // no question drawn
  // sorular is empty here, so the closed gate must turn the answer away before anything is looked
  // up in it.
  s->CevapKontrol("A");
  EXPECT_EQ(s->kacSoruSorduk, 0);

  // The scene is left at the end of the next frame; a tap in it is dropped.
  g.tap(buton("A"));
  EXPECT_EQ(g.engine().sceneIndex(), 5);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, SurvivalLanguage, ::testing::Values(0, 5, -1, 99),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so -1
                           // becomes minus1 and 99 becomes dil99.
                           return info.param < 0 ? "minus" + std::to_string(-info.param)
                                                 : "dil" + std::to_string(info.param);
                         });

}  // namespace
