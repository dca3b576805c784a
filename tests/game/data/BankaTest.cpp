// The four compiled question banks, checked against what the level and
// survival controllers rely on when they show a question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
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
  return {banka.Sorular, banka.Cevaplar, banka.DogruCevaplar, banka.Bilgiler};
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
  for (const auto* dizi : {&banka_.sorular, &banka_.cevaplar, &banka_.dogruCevaplar, &banka_.bilgiler}) {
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

// Whether `metin` holds `kelime` as a whole word. Any byte of a multi-byte
// UTF-8 character counts as a letter, so "Leiter" is found in "Leiter'ı" but
// "Auric" is not in "Aurica".
bool kelimeVar(std::string_view metin, std::string_view kelime) {
  const auto harf = [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) != 0;
  };
  for (auto at = metin.find(kelime); at != std::string_view::npos; at = metin.find(kelime, at + 1)) {
    const bool basta = at == 0 || !harf(metin[at - 1]);
    const bool sonda = at + kelime.size() == metin.size() || !harf(metin[at + kelime.size()]);
    if (basta && sonda) return true;
  }
  return false;
}

// Some answers are names a player could read off another question or its
// options, which every survival run can show side by side: Goldfinger's first
// name once sat in the villain options of the white-cat question, and the
// CIA friend's name in the question about who played him. Each answer listed
// here appears, word by word, in no other entry of the same bank.
TEST(Banka, NoEntryShowsTheNameAnotherEntryAsksFor) {
  const struct {
    std::size_t girdi;
    const char* ne;
  } kSakliCevaplar[] = {
      {35, "Goldfinger's first name"},
      {14, "Bond's friend at the CIA"},
  };
  for (const auto& dil : kDiller) {
    const auto banka = dil.yap();
    ASSERT_EQ(banka.sorular.size(), kGirdi) << dil.ad;
    for (const auto& sakli : kSakliCevaplar) {
      const auto secenekler = secenekleriBol(banka.cevaplar[sakli.girdi]);
      ASSERT_EQ(secenekler.size(), 4u) << dil.ad << " entry " << sakli.girdi;
      const auto harf = static_cast<std::size_t>(banka.dogruCevaplar[sakli.girdi][0] - 'A');
      ASSERT_LT(harf, 4u) << dil.ad << " entry " << sakli.girdi;
      const std::string cevap = secenekler[harf].substr(2);  // without "A)"

      std::vector<std::string> kelimeler;
      for (std::size_t bas = 0; bas < cevap.size();) {
        const std::size_t son = std::min(cevap.find(' ', bas), cevap.size());
        if (son > bas) kelimeler.push_back(cevap.substr(bas, son - bas));
        bas = son + 1;
      }
      ASSERT_FALSE(kelimeler.empty()) << dil.ad << " entry " << sakli.girdi;

      for (std::size_t i = 0; i < kGirdi; ++i) {
        if (i == sakli.girdi) continue;
        std::vector<std::string> metinler{banka.sorular[i]};
        for (const auto& secenek : secenekleriBol(banka.cevaplar[i])) metinler.push_back(secenek.substr(2));
        for (const auto& metin : metinler)
          for (const auto& kelime : kelimeler)
            EXPECT_FALSE(kelimeVar(metin, kelime))
                << dil.ad << " entry " << i << " shows \"" << kelime << "\", " << sakli.ne << " (entry "
                << sakli.girdi << "): " << metin;
      }
    }
  }
}

// The check above passes if the word search never finds anything, so the
// search itself is pinned on the shapes the banks use.
TEST(Banka, KelimeVarFindsOnlyWholeWords) {
  const struct {
    std::string_view metin, kelime;
    bool var;
  } kDurumlar[] = {
      {"A)Auric Goldfinger", "Auric", true},
      {"Felix Leiter'ı kim canlandırdı?", "Leiter", true},
      {"Aurica, (Auric)", "Auric", true},
      {"Aurica", "Auric", false},
      {"Leiterı", "Leiter", false},
  };
  for (const auto& d : kDurumlar) EXPECT_EQ(kelimeVar(d.metin, d.kelime), d.var) << d.metin << " / " << d.kelime;
}

// Where `kisa` stands in `metin` other than as the end of `tam` (a local title
// cut short, as "Licencia para matar" of "007: Licencia para matar"), or npos.
std::size_t kisaHali(std::string_view metin, std::string_view kisa, std::string_view tam) {
  const std::size_t onu = tam.size() - kisa.size();
  for (auto at = metin.find(kisa); at != std::string_view::npos; at = metin.find(kisa, at + 1)) {
    if (at < onu || metin.substr(at - onu, tam.size()) != tam) return at;
  }
  return std::string_view::npos;
}

// Some local titles open with a number the title cannot lose ("007: "), and
// a shortened one reads as another country's title. Each bank writes its
// titles whole in every question, option and fact, and writes each at least
// once, so a title renamed in the file cannot leave its row here testing
// nothing.
TEST(Banka, LocalTitlesAreWrittenWhole) {
  const struct {
    const char* dil;
    std::string_view kisa, tam;
  } kBasliklar[] = {
      {"ES", "Licencia para matar", "007: Licencia para matar"},
      {"ES", "Alta tensión", "007: Alta tensión"},
  };
  for (const auto& baslik : kBasliklar) {
    const auto dil = std::find_if(std::begin(kDiller), std::end(kDiller),
                                  [&](const Dil& d) { return std::string_view(d.ad) == baslik.dil; });
    ASSERT_NE(dil, std::end(kDiller)) << baslik.dil;
    const auto banka = dil->yap();
    bool yazili = false;
    for (std::size_t i = 0; i < banka.sorular.size(); ++i) {
      for (const std::string* metin : {&banka.sorular[i], &banka.cevaplar[i], &banka.bilgiler[i]}) {
        EXPECT_EQ(kisaHali(*metin, baslik.kisa, baslik.tam), std::string_view::npos)
            << baslik.dil << " entry " << i << " writes \"" << baslik.kisa << "\" without its \""
            << baslik.tam << "\": " << *metin;
        yazili = yazili || metin->find(baslik.tam) != std::string::npos;
      }
    }
    EXPECT_TRUE(yazili) << baslik.dil << " never writes \"" << baslik.tam << "\"";
  }
}

// The rule above holds only while the search finds a title cut short, so it
// is pinned on the shapes the banks write.
TEST(Banka, KisaHaliFindsOnlyTitlesCutShort) {
  const struct {
    std::string_view metin;
    bool kisa;
  } kDurumlar[] = {
      {"¿Quién interpretó a Bond en Licencia para matar (1989)?", true},
      {"A)Panorama para matar-B)007: Alta tensión-C)Licencia para matar-D)Octopussy", true},
      {"Licencia para matar", true},
      {"007: Licencia para matar, y luego Licencia para matar", true},
      {"¿Quién interpretó a Bond en 007: Licencia para matar (1989)?", false},
      {"Panorama para matar", false},
  };
  for (const auto& d : kDurumlar) {
    const auto at = kisaHali(d.metin, "Licencia para matar", "007: Licencia para matar");
    EXPECT_EQ(at != std::string_view::npos, d.kisa) << d.metin;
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
