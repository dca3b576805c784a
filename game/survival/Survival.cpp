/*
 * Runs a timed quiz: scene start loads the question bank, and each accepted answer shuts the gate,
 * colours the button and schedules the next step after a short pause. That step is a new question
 * after a correct answer and the closing panel after a wrong one. The gate oyunAktif ties them
 * together: CevapKontrol ignores taps while it is shut, and SoruGetir opens it when it draws. The
 * clock in frame runs beside all this, also through the pauses.
 */
#include "game/survival/Survival.h"

#include <algorithm>
#include <cmath>

#include "game/ads/Gecis.h"
#include "game/data/Banka.h"
#include "game/data/Keys.h"
#include "game/data/Sahneler.h"
#include "game/survival/ZamanYazisi.h"

namespace {

std::string panelSkoru(int32_t skor) { return "Score = (" + std::to_string(skor) + "/45)"; }

}  // namespace

void Survival::sceneStart() {
  const int32_t dil = engine().store().read(anahtar::dil);
  auto banka = bankaYukle(dil);
  if (!banka) {
    // Only a damaged store gets here (the menu sends a first launch to the
    // language choice). Without a bank there is no question to ask, so the
    // gate stays shut and the player is sent to choose a language.
    oyunAktif = false;
    engine().log().line("Survival: no question bank for language code " + std::to_string(dil) +
                        ", going to the language choice");
    engine().requestScene(sahne::kDiller);
    return;
  }
  ayirac_ = ondalikAyiraci(dil);
  sorular = std::move(banka->sorular);
  cevaplar = std::move(banka->cevaplar);
  dogruCevaplar = std::move(banka->dogruCevaplar);
  // Needs the three lists already moved in, since it indexes them at once.
  SoruGetir();
  skorText->text = "Score=0";
}

void Survival::frame() {
  zaman -= static_cast<float>(engine().delta());
  // The label shows the clock to a tenth: most frames leave it as it is.
  const double onda = std::round(static_cast<double>(zaman) * 10.0);
  // NaN differs from every number, so the first frame writes. After that 59.98 and 59.96 both
  // round to 600 tenths and leave the label alone, while 59.94 gives 599 and rewrites it. The text
  // comparison restores a label changed from elsewhere.
  if (onda != yazılanOnda_ || zamanText->text != yazılanZaman_) {
    yazılanZaman_ = zamanYazisi(zaman, ayirac_);
    yazılanOnda_ = onda;
    zamanText->text = yazılanZaman_;
  }
  // Holds in every frame from zero on, so a SoruGetir still pending when time ran out has its
  // reopened gate shut again.
  if (zaman <= 0) {
    oyunAktif = false;
    BittiPanel->setActive(true);
    SoruPanel->setActive(false);
  }
}

void Survival::SoruGetir() {
  NormaleDondur();
  // Equality is enough: the count rises by one per accepted answer, and at the limit the gate is
  // not reopened.
  if (kacSoruSorduk != kSoruSiniri) {
    ButonlarıAcKapat("a");
    // The upper bound is exclusive. The index is used unchecked, so each bank list needs at least
    // 46 entries.
    kacinciSoru = engine().random().range(0, kSoruAraligi);
    soruText->text = sorular[kacinciSoru];
    const auto secenekler = secenekleriBol(cevaplar[kacinciSoru]);
    // The shorter list sets the bound, so a missing option leaves its button's old label.
    for (std::size_t k = 0; k < std::min(cevapButonlari.size(), secenekler.size()); ++k)
      cevapButonlari[k]->owner->child(0)->text()->text = secenekler[k];
  }
  if (kacSoruSorduk == kSoruSiniri) {
    // The gate stays shut from the last answer; the question panel stays
    // under the finished panel until the clock runs out.
    YanlışPanel->setActive(false);
    BittiPanel->setActive(true);
    skorText3->text = panelSkoru(skor);
  }
}

void Survival::CevapKontrol(const std::string& cevap) {
  if (!oyunAktif) return;
  // Counted before the comparison, so a wrong answer counts too.
  ++kacSoruSorduk;
  if (cevap == dogruCevaplar[kacinciSoru]) {
    ++skor;
    zaman += kEkSure;
    ButonlarıAcKapat("k");
    Efektler("d", cevap);
    skorText->text = "Score=" + std::to_string(skor);
  } else {
    ButonlarıAcKapat("k");
    Efektler("y", cevap);
  }
}

// Takes "d" for a correct answer and "y" for a wrong one; the button is found by its object name,
// which must equal the letter bound to it.
void Survival::Efektler(const std::string& dy, const std::string& cevap) {
  auto boya = [&](const eng::Color& renk) {
    for (eng::Button* b : cevapButonlari) {
      if (b->owner->name() != cevap) continue;
      b->owner->image()->asset = butonBg;
      b->owner->image()->color = renk;
    }
  };
  if (dy == "d") {
    _ses->play();
    boya(dogruRenk);
    // The string must match the name registered in describe.
    invoke("SoruGetir", kBekleme);
  } else if (dy == "y") {
    boya(yanlisRenk);
    gecisReklam->ReklamGoster();
    invoke("YanlışPanelAçılışı", kBekleme);
    oyunAktif = false;
  }
}

void Survival::NormaleDondur() {
  for (eng::Button* b : cevapButonlari) {
    b->interactable = true;
    b->owner->image()->color = normalRenk;
    b->owner->image()->asset = butonBg;
  }
}

void Survival::ButonlarıAcKapat(const std::string& acKapa) {
  if (acKapa == "a") oyunAktif = true;
  else if (acKapa == "k") oyunAktif = false;
}

// Schedules nothing further, so the gate shut by the wrong answer stays shut.
void Survival::YanlışPanelAçılışı() {
  YanlışPanel->setActive(true);
  SoruPanel->setActive(false);
  skorText2->text = panelSkoru(skor);
}

// Entries under code are the members filled at run time, those under field and asset are set in
// the scene, and those under method are the names that Efektler passes to invoke.
void Survival::describe(eng::Bind<Survival>& b) {
  b.field("gecisReklam", &Survival::gecisReklam)
      .code("sorular", &Survival::sorular)
      .code("cevaplar", &Survival::cevaplar)
      .code("dogruCevaplar", &Survival::dogruCevaplar)
      .field("dogruRenk", &Survival::dogruRenk)
      .field("yanlisRenk", &Survival::yanlisRenk)
      .field("normalRenk", &Survival::normalRenk)
      .asset("butonBg", &Survival::butonBg)
      .field("cevapButonlari", &Survival::cevapButonlari)
      .field("SoruPanel", &Survival::SoruPanel)
      .field("YanlışPanel", &Survival::YanlışPanel)
      .field("BittiPanel", &Survival::BittiPanel)
      .code("kacSoruSorduk", &Survival::kacSoruSorduk)
      .code("kacinciSoru", &Survival::kacinciSoru)
      .code("skor", &Survival::skor)
      .field("soruText", &Survival::soruText)
      .field("zamanText", &Survival::zamanText)
      .field("skorText", &Survival::skorText)
      .field("skorText2", &Survival::skorText2)
      .field("skorText3", &Survival::skorText3)
      .field("_ses", &Survival::_ses)
      .code("oyunAktif", &Survival::oyunAktif)
      .code("zaman", &Survival::zaman)
      .action("CevapKontrol", &Survival::CevapKontrol)
      .method("SoruGetir", &Survival::SoruGetir)
      .method("YanlışPanelAçılışı", &Survival::YanlışPanelAçılışı);
}
ENG_COMPONENT(Survival, "Survival")
