// The four compiled question banks, checked against what the level and
// survival controllers rely on when they show a question.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/Banka.h"
#include "game/data/Keys.h"
#include "game/data/ScEN.h"
#include "game/data/ScES.h"
#include "game/data/ScFR.h"
#include "game/data/ScTR.h"

namespace {

constexpr std::size_t kGirdi = 48;
constexpr const char* kHarfler[] = {"A", "B", "C", "D"};

template <class Banka>
SoruSeti dogrudan() {
  Banka banka;
  return {banka.Sorular, banka.Cevaplar, banka.DogruCevaplar};
}

struct Dil {
  int kod;
  const char* ad;
  SoruSeti (*yap)();
};

const Dil kDiller[] = {
    {1, "TR", &dogrudan<ScTR>},
    {2, "EN", &dogrudan<ScEN>},
    {3, "ES", &dogrudan<ScES>},
    {4, "FR", &dogrudan<ScFR>},
};

// Names the language in test output instead of dumping the struct's bytes.
void PrintTo(const Dil& dil, std::ostream* os) { *os << dil.ad; }

class BankaTest : public testing::TestWithParam<Dil> {
 protected:
  SoruSeti banka_ = GetParam().yap();
};

TEST_P(BankaTest, EveryArrayHas48NonEmptyEntries) {
  for (const auto* dizi : {&banka_.sorular, &banka_.cevaplar, &banka_.dogruCevaplar}) {
    ASSERT_EQ(dizi->size(), kGirdi);
    for (std::size_t i = 0; i < kGirdi; ++i) EXPECT_FALSE((*dizi)[i].empty()) << "entry " << i;
  }
}

TEST_P(BankaTest, OptionsSplitIntoFourLetteredButtons) {
  for (std::size_t i = 0; i < banka_.cevaplar.size(); ++i) {
    const auto parcalar = secenekleriBol(banka_.cevaplar[i]);
    ASSERT_EQ(parcalar.size(), 4u) << "entry " << i << ": " << banka_.cevaplar[i];
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string onEk = std::string(kHarfler[k]) + ")";
      EXPECT_TRUE(parcalar[k].starts_with(onEk)) << "entry " << i << ": " << parcalar[k];
      EXPECT_GT(parcalar[k].size(), onEk.size()) << "entry " << i;
      EXPECT_NE(parcalar[k][onEk.size()], ' ') << "entry " << i << ": " << parcalar[k];
    }
  }
}

TEST_P(BankaTest, AnswerLettersRunABCDByIndex) {
  for (std::size_t i = 0; i < banka_.dogruCevaplar.size(); ++i) {
    EXPECT_EQ(banka_.dogruCevaplar[i], kHarfler[i % 4]) << "entry " << i;
  }
}

// Question texts are shown whole, so a hyphen in one is fine; the bank keeps
// at least one to catch a controller that splits questions like options.
TEST_P(BankaTest, SomeQuestionContainsAHyphen) {
  EXPECT_TRUE(std::any_of(banka_.sorular.begin(), banka_.sorular.end(),
                          [](const std::string& soru) { return soru.find('-') != std::string::npos; }));
}

TEST_P(BankaTest, BankaYukleGivesThisLanguagesBank) {
  const auto yuklenen = bankaYukle(GetParam().kod);
  ASSERT_TRUE(yuklenen.has_value());
  EXPECT_EQ(yuklenen->sorular, banka_.sorular);
  EXPECT_EQ(yuklenen->cevaplar, banka_.cevaplar);
  EXPECT_EQ(yuklenen->dogruCevaplar, banka_.dogruCevaplar);
}

INSTANTIATE_TEST_SUITE_P(Languages, BankaTest, testing::ValuesIn(kDiller),
                         [](const testing::TestParamInfo<Dil>& info) { return std::string(info.param.ad); });

TEST(Banka, TranslationsShareAnswerLetters) {
  const auto tr = dogrudan<ScTR>();
  for (const auto& dil : kDiller) {
    EXPECT_EQ(dil.yap().dogruCevaplar, tr.dogruCevaplar) << dil.ad;
  }
}

TEST(Banka, UnknownLanguageHasNoBank) {
  for (const int dil : {0, 5, -1}) EXPECT_FALSE(bankaYukle(dil).has_value()) << dil;
}

TEST(Banka, SecenekleriBolSplitsAtEveryHyphen) {
  const struct {
    std::string_view girdi;
    std::vector<std::string> parcalar;
  } kDurumlar[] = {
      {"A)Bir-B)İki-C)Üç-D)Dört", {"A)Bir", "B)İki", "C)Üç", "D)Dört"}},
      {"A)x--D)y", {"A)x", "", "D)y"}},
      {"-", {"", ""}},
      {"", {""}},
      {"tek", {"tek"}},
  };
  for (const auto& durum : kDurumlar) EXPECT_EQ(secenekleriBol(durum.girdi), durum.parcalar) << durum.girdi;
}

TEST(Anahtar, BestScoreKeyOnlyForLevelsOneToThree) {
  EXPECT_EQ(anahtar::skorAnahtari(1), anahtar::skor1);
  EXPECT_EQ(anahtar::skorAnahtari(2), anahtar::skor2);
  EXPECT_EQ(anahtar::skorAnahtari(3), anahtar::skor3);
  for (const int level : {0, 4, -1}) EXPECT_FALSE(anahtar::skorAnahtari(level).has_value()) << level;
}

}  // namespace
