// The survival clock in the shipped scene: 60 s at the start, 3 s for each
// correct answer, the run over at zero, and a label that runs on below zero
// in the player's number format.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/survival/ZamanYazisi.h"
#include "tests/game/survival/SurvivalOyunu.h"

namespace {

using namespace survival_test;

TEST(SurvivalClock, ReachingExactlyZeroEndsTheRunAndTheLabelRunsOnBelowZero) {
  SurvivalOyunu o;
  EXPECT_EQ(o.s().zaman, 60.0f);
  o.adim(0.25, 239);
  EXPECT_EQ(o.s().zaman, 0.25f);
  EXPECT_EQ(o.g.text(kZaman), "0.3");
  EXPECT_TRUE(o.s().oyunAktif);
  EXPECT_TRUE(o.g.shown(kSoruPanel));
  EXPECT_FALSE(o.g.shown(kBittiPanel));

  o.adim(0.25);
  ASSERT_EQ(o.s().zaman, 0.0f);
  EXPECT_EQ(o.g.text(kZaman), "0.0");
  EXPECT_FALSE(o.s().oyunAktif);
  EXPECT_TRUE(o.g.shown(kBittiPanel));
  EXPECT_FALSE(o.g.shown(kSoruPanel));
  EXPECT_FALSE(o.g.shown(kYanlisPanel));
  EXPECT_EQ(o.g.text(kBittiSkor), "Time's up!");  // time up leaves the panel's score label as authored
  EXPECT_EQ(o.g.text(kSkor), "Score=0");

  // The answer gate is shut: nothing is counted, even by a direct call.
  o.s().CevapKontrol(o.dogru());
  EXPECT_EQ(o.s().kacSoruSorduk, 0);
  EXPECT_EQ(o.s().skor, 0);

  const char* asagi[] = {"-0.3", "-0.5", "-0.8", "-1.0"};
  for (const char* beklenen : asagi) {
    o.adim(0.25);
    EXPECT_EQ(o.g.text(kZaman), beklenen);
  }
  o.adim(0.25, 34);
  EXPECT_EQ(o.s().zaman, -9.5f);
  EXPECT_EQ(o.g.text(kZaman), "-9.5");
  EXPECT_TRUE(o.g.shown(kBittiPanel));
  EXPECT_FALSE(o.g.shown(kSoruPanel));

  o.dokun(std::string(kBittiPanel) + "/Menu");
  EXPECT_EQ(o.g.engine().sceneIndex(), 0);
}

TEST(SurvivalClock, EachCorrectAnswerAddsExactlyThreeSeconds) {
  SurvivalOyunu o;
  // Frames of 0.25 s between answers, on top of the two that the next question needs.
  const int bekle[] = {0, 3, 17, 1, 40, 6, 120};
  int kare = 0;
  int dogru = 0;
  for (int b : bekle) {
    o.adim(0.25, 2 + b);
    kare += 2 + b;
    ASSERT_TRUE(o.s().oyunAktif);
    const float once = o.s().zaman;
    o.cevapla(o.dogru(), 0.25);
    ++kare;
    ++dogru;
    EXPECT_EQ(o.s().zaman, once + 3.0f - 0.25f);
    EXPECT_EQ(o.s().zaman, 60.0f - 0.25f * kare + 3.0f * dogru);
  }
  EXPECT_EQ(o.s().skor, dogru);
}

// In frames of 1/60 s the label changes only every few frames; in every frame
// it reads the clock as it is then, across a correct answer's 3 s, and after
// something else wrote over it.
TEST(SurvivalClock, TheLabelShowsTheClockInEveryFrame) {
  SurvivalOyunu o(1);
  auto zamanda = [&](const char* ne, int kare) {
    for (int i = 0; i < kare; ++i) {
      o.adim(TestGame::kFrame);
      ASSERT_EQ(o.g.text(kZaman), zamanYazisi(o.s().zaman, ',')) << ne << ", frame " << i;
    }
  };
  zamanda("from the start", 130);
  o.cevapla(o.dogru());
  EXPECT_EQ(o.g.text(kZaman), zamanYazisi(o.s().zaman, ','));
  zamanda("after a correct answer", 70);
  o.g.at(kZaman).text()->text = "x";
  zamanda("after the label was written over", 1);
}

struct Ayirac {
  int dil;
  const char* ilk;   // after one frame of 0.25 s: 59.75
  const char* eksi;  // at -0.5
};

void PrintTo(const Ayirac& a, std::ostream* os) { *os << "language " << a.dil; }

class SurvivalClockLabel : public ::testing::TestWithParam<Ayirac> {};

TEST_P(SurvivalClockLabel, DecimalSeparatorFollowsTheChosenLanguage) {
  SurvivalOyunu o(GetParam().dil);
  o.adim(0.25);
  EXPECT_EQ(o.g.text(kZaman), GetParam().ilk);
  o.adim(0.25, 241);
  ASSERT_EQ(o.s().zaman, -0.5f);
  EXPECT_EQ(o.g.text(kZaman), GetParam().eksi);
}

INSTANTIATE_TEST_SUITE_P(Languages, SurvivalClockLabel,
                         ::testing::Values(Ayirac{1, "59,8", "-0,5"}, Ayirac{2, "59.8", "-0.5"},
                                           Ayirac{3, "59,8", "-0,5"}, Ayirac{4, "59,8", "-0,5"}),
                         [](const auto& info) { return "dil" + std::to_string(info.param.dil); });

}  // namespace
