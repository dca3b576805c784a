#include "game/level/SoruKontrol.h"

#include <algorithm>
#include <optional>

#include "game/ads/Gecis.h"
#include "game/ads/Odullu.h"
#include "game/data/Altin.h"
#include "game/data/Banka.h"
#include "game/data/Keys.h"
#include "game/data/Sahneler.h"

namespace {

constexpr int32_t kSoruSayısı = 15;       // counted answers in a level game
constexpr double kPanelGecikmesi = 0.5;   // seconds from an answer to its result panel
constexpr double kUyarıSüresi = 2.0;      // seconds the not-enough-gold notice stays
constexpr int kAçılmaEşiği = 10;          // a best score that opens the next level
// The advert counters run 0..4 and 0..1: every 5th correct and every 2nd
// wrong answer of a level game shows an interstitial.
constexpr int kDoğruSayacıSonu = 4;
constexpr int kYanlışSayacıSonu = 0;

// The level's slice of the bank, upper bound excluded. Entries 15, 31 and 47
// sit between the slices and are never asked in a level game.
struct Havuz {
  int32_t ilk, son;
};
std::optional<Havuz> havuz(int32_t level) {
  if (level < 1 || level > 3) return std::nullopt;
  const int32_t ilk = (level - 1) * (kSoruSayısı + 1);
  return Havuz{ilk, ilk + kSoruSayısı};
}

void yaz(eng::Text* t, const std::string& metin) {
  if (t) t->text = metin;
}

eng::Text* etiketi(eng::Button* b) {
  eng::Object* c = b ? b->owner->child(0) : nullptr;
  return c ? c->text() : nullptr;
}

void göster(eng::Object* o, bool açık) {
  if (o) o->setActive(açık);
}

std::string skorYazısı(int32_t skor) { return "Score = (" + std::to_string(skor) + "/15)"; }

}  // namespace

void SoruKontrol::sceneStart() {
  auto& store = engine().store();
  altinSayisi = store.read(anahtar::altin);
  yaz(altinText, std::to_string(altinSayisi));
  level = store.read(anahtar::level);
  const int32_t dil = store.read(anahtar::dil);
  engine().log().line("yüklenen dil " + std::to_string(dil));

  // The menu sends a player without a language to the language choice, so
  // these two can only come from a damaged store. The gate stays closed so
  // nothing is judged in the frame before the scene changes.
  auto banka = bankaYukle(dil);
  if (!banka) {
    engine().log().line("no question bank for language code " + std::to_string(dil) + "; choosing a language");
    ButonlarıAcKapat("k");
    engine().requestScene(sahne::kDiller);
    return;
  }
  sorular = std::move(banka->sorular);
  cevaplar = std::move(banka->cevaplar);
  dogruCevaplar = std::move(banka->dogruCevaplar);
  bilgiler = std::move(banka->bilgiler);
  if (!havuz(level)) {
    engine().log().line("no question pool for level " + std::to_string(level) + "; choosing a level");
    ButonlarıAcKapat("k");
    engine().requestScene(sahne::kLeveller);
    return;
  }
  SoruGetir();
}

void SoruKontrol::SoruGetir() {
  if (aksiyonButonlari.size() > 1 && aksiyonButonlari[1]) aksiyonButonlari[1]->interactable = true;
  NormaleDondur();
  ButonlarıAcKapat("a");
  const int32_t n = RastgeleSoru();
  if (n < 0) {
    ButonlarıAcKapat("k");
    return;
  }
  kacinciSoru = n;
  yaz(soruText, sorular[kacinciSoru]);
  const auto parcalar = secenekleriBol(cevaplar[kacinciSoru]);
  for (std::size_t k = 0; k < cevapButonlari.size() && k < parcalar.size(); ++k) yaz(etiketi(cevapButonlari[k]), parcalar[k]);
}

int32_t SoruKontrol::RastgeleSoru() {
  const Havuz h = *havuz(level);  // scene start refused any other level
  // Only pool indexes are ever appended, so a full list means the pool is
  // spent and redrawing would never end. The gate keeps the game within 15
  // draws; this is the backstop.
  if (sorulanSorular.size() >= static_cast<std::size_t>(h.son - h.ilk)) {
    engine().log().line("every question of level " + std::to_string(level) + " was asked already");
    return -1;
  }
  int32_t n = 0;
  do {
    n = engine().random().range(h.ilk, h.son);
  } while (std::find(sorulanSorular.begin(), sorulanSorular.end(), n) != sorulanSorular.end());
  sorulanSorular.push_back(n);
  engine().log().line(std::to_string(n) + " bu sayı eklendi");
  return n;
}

void SoruKontrol::NormaleDondur() {
  for (eng::Button* b : cevapButonlari) {
    if (!b) continue;
    b->interactable = true;
    if (eng::Image* img = b->owner->image()) {
      img->color = normalRenk;
      img->asset = butonBg;
    }
  }
}

void SoruKontrol::ButonlarıAcKapat(const std::string& AcKapat) {
  if (AcKapat == "a") devam = true;
  else if (AcKapat == "k") devam = false;
}

void SoruKontrol::CevapKontrol(const std::string& cevap) {
  if (!devam) return;
  kacSoruSorduk += 1;
  std::string dy, panel;
  if (cevap == dogruCevaplar[kacinciSoru]) {
    if (dogruCevapSayisi < kDoğruSayacıSonu) {
      dogruCevapSayisi += 1;
    } else {
      dogruCevapSayisi = 0;
      if (gecisReklam) gecisReklam->ReklamGoster();
    }
    skor += 1;
    SkorKayit();
    altinSayisi = altin::ekle(altinSayisi, altin::kDogruCevap);
    AltinKayit();
    dy = "d";
    panel = "DoğruPanelAçılışı";
  } else {
    if (yanlisCevapSayisi <= kYanlışSayacıSonu) {
      yanlisCevapSayisi += 1;
    } else {
      yanlisCevapSayisi = 0;
      if (gecisReklam) gecisReklam->ReklamGoster();
    }
    dy = "y";
    panel = "YanlışPanelAçılışı";
  }
  ButonlarıAcKapat("k");
  Efektler(dy, cevap);
  Progress(dy);
  invoke(panel, kPanelGecikmesi);
  UpdateUI();
}

void SoruKontrol::SkorKayit() {
  const auto anahtar = anahtar::skorAnahtari(level);
  if (!anahtar) return;
  auto& store = engine().store();
  if (skor > store.read(*anahtar)) {
    store.write(*anahtar, skor);
    LevelAc();
  }
}

void SoruKontrol::LevelAc() {
  // Three independent tests, the last write standing; but no write ever closes
  // a level that is open: a best score lost to a damaged store reads 0, and
  // the tests of the levels before it would otherwise write a smaller count
  // (and a game killed between two writes would keep the smaller one).
  auto& store = engine().store();
  const int32_t s1 = store.read(anahtar::skor1);
  const int32_t s2 = store.read(anahtar::skor2);
  const int32_t s3 = store.read(anahtar::skor3);
  auto aç = [&](int32_t açık) {
    if (açık >= store.read(anahtar::acikLeveller)) store.write(anahtar::acikLeveller, açık);
  };
  if (s1 >= kAçılmaEşiği) aç(2);
  if (s2 >= kAçılmaEşiği) aç(3);
  if (s3 >= kAçılmaEşiği) aç(4);
}

void SoruKontrol::AltinKayit() {
  engine().store().write(anahtar::altin, altinSayisi);
  yaz(altinText, std::to_string(altinSayisi));
}

void SoruKontrol::Efektler(const std::string& dy, const std::string& cevap) {
  if (dy != "d" && dy != "y") return;
  for (eng::Button* b : cevapButonlari) {
    if (!b || b->owner->name() != cevap) continue;
    if (dy == "d") engine().log().line("renk");
    if (eng::Image* img = b->owner->image()) {
      img->asset = butonBg;
      img->color = dy == "d" ? dogruRenk : yanlisRenk;
    }
  }
}

void SoruKontrol::Progress(const std::string& dy) {
  if (dy != "d" && dy != "y") return;
  eng::Object* hucre = progressObje ? progressObje->child(static_cast<std::size_t>(kacSoruSorduk)) : nullptr;
  if (!hucre || !hucre->image()) return;
  hucre->image()->asset = butonBg;
  hucre->image()->color = dy == "d" ? dogruRenk : yanlisRenk;
}

void SoruKontrol::UpdateUI() {
  const std::string s = std::to_string(skor);
  yaz(skorText, s);
  yaz(skorText2, s);
  yaz(skorText3, s);
}

void SoruKontrol::panelAc(eng::Object* panel, eng::Text* etiket, eng::Text* bilgi) {
  if (kacSoruSorduk == kSoruSayısı) {
    göster(BittiPanel, true);
    göster(panel, false);
    göster(sorusistemObje, false);
    yaz(skorText3, skorYazısı(skor));
    return;
  }
  göster(panel, true);
  göster(sorusistemObje, false);
  yaz(etiket, skorYazısı(skor));
  // The fact of the question just answered, written before the next one is
  // drawn; it comes with the panel, so a screen reader hears both together.
  const auto i = static_cast<std::size_t>(kacinciSoru);
  yaz(bilgi, i < bilgiler.size() ? bilgiler[i] : std::string());
  SoruGetir();
}

void SoruKontrol::DoğruPanelAçılışı() { panelAc(DoğruPanel, skorText, bilgiText); }
void SoruKontrol::YanlışPanelAçılışı() { panelAc(YanlısPanel, skorText2, bilgiText2); }

void SoruKontrol::SonrakiSoru() {
  göster(sorusistemObje, true);
  göster(DoğruPanel, false);
  göster(YanlısPanel, false);
  tikla();
}

bool SoruKontrol::soruGosteriliyor() const {
  return !sorulanSorular.empty() && kacinciSoru >= 0 && static_cast<std::size_t>(kacinciSoru) < cevaplar.size();
}

void SoruKontrol::yetersizAltin() {
  göster(YetersizAltın, true);
  invoke("YetersizAltınSil", kUyarıSüresi);
}

void SoruKontrol::YetersizAltınSil() { göster(YetersizAltın, false); }

void SoruKontrol::CevapEle() {
  // Without a question (no bank, no pool) there is nothing to remove.
  if (!soruGosteriliyor()) return;
  if (altinSayisi < altin::kCevapEle) {
    yetersizAltin();
    tikla();
    return;
  }
  altinSayisi = altin::ekle(altinSayisi, -altin::kCevapEle);
  AltinKayit();

  const std::string& dogru = dogruCevaplar[kacinciSoru];
  std::vector<eng::Button*> silinenler;
  for (eng::Button* b : cevapButonlari) {
    if (!b || b->owner->name() == dogru) continue;
    b->interactable = false;
    yaz(etiketi(b), "");
    silinenler.push_back(b);
  }
  const int r = engine().random().range(0, 3);
  if (r < static_cast<int>(silinenler.size())) {
    eng::Button* geri = silinenler[r];
    geri->interactable = true;
    static const std::vector<std::string> kHarfler = {"A", "B", "C", "D"};
    const auto harf = std::find(kHarfler.begin(), kHarfler.end(), geri->owner->name());
    const auto parcalar = secenekleriBol(cevaplar[kacinciSoru]);
    const auto i = static_cast<std::size_t>(harf - kHarfler.begin());
    if (harf != kHarfler.end() && i < parcalar.size()) yaz(etiketi(geri), parcalar[i]);
  }
  if (aksiyonButonlari.size() > 1 && aksiyonButonlari[1]) aksiyonButonlari[1]->interactable = false;
  tikla();
}

void SoruKontrol::SoruGec() {
  // A skip while the gate is closed would count a second answer for the same
  // question and schedule a second result panel; it is refused outright.
  if (!devam) return;
  if (altinSayisi < altin::kSoruGec) {
    yetersizAltin();
    tikla();
    return;
  }
  skor += 1;
  SkorKayit();
  kacSoruSorduk += 1;
  altinSayisi = altin::ekle(altinSayisi, -altin::kSoruGec);
  AltinKayit();
  altinSayisi = altin::ekle(altinSayisi, altin::kDogruCevap);
  AltinKayit();
  ButonlarıAcKapat("k");
  Efektler("d", dogruCevaplar[kacinciSoru]);
  Progress("d");
  invoke("DoğruPanelAçılışı", kPanelGecikmesi);
  tikla();
}

void SoruKontrol::OdulluReklam(const std::string& gosterVeyaOdulVer) {
  if (gosterVeyaOdulVer == "g") {
    if (odulluReklam) odulluReklam->ReklamGoster();
  } else if (gosterVeyaOdulVer == "o") {
    OdulAl();
  }
}

void SoruKontrol::OdulAl() {
  altinSayisi = altin::ekle(altinSayisi, altin::kOdul);
  engine().store().write(anahtar::altin, altinSayisi);
  yaz(altinText, std::to_string(altinSayisi));
}

void SoruKontrol::tikla() {
  if (_ses) _ses->play();
}

void SoruKontrol::describe(eng::Bind<SoruKontrol>& b) {
  b.field("gecisReklam", &SoruKontrol::gecisReklam)
      .field("odulluReklam", &SoruKontrol::odulluReklam)
      .field("cevapButonlari", &SoruKontrol::cevapButonlari)
      .field("aksiyonButonlari", &SoruKontrol::aksiyonButonlari)
      .code("sorulanSorular", &SoruKontrol::sorulanSorular)
      .field("soruText", &SoruKontrol::soruText)
      .field("altinText", &SoruKontrol::altinText)
      .field("skorText", &SoruKontrol::skorText)
      .field("skorText2", &SoruKontrol::skorText2)
      .field("skorText3", &SoruKontrol::skorText3)
      .field("bilgiText", &SoruKontrol::bilgiText)
      .field("bilgiText2", &SoruKontrol::bilgiText2)
      .code("sorular", &SoruKontrol::sorular)
      .code("cevaplar", &SoruKontrol::cevaplar)
      .code("dogruCevaplar", &SoruKontrol::dogruCevaplar)
      .code("bilgiler", &SoruKontrol::bilgiler)
      .code("kacinciSoru", &SoruKontrol::kacinciSoru)
      .code("kacSoruSorduk", &SoruKontrol::kacSoruSorduk)
      .code("yanlisCevapSayisi", &SoruKontrol::yanlisCevapSayisi)
      .code("dogruCevapSayisi", &SoruKontrol::dogruCevapSayisi)
      .code("altinSayisi", &SoruKontrol::altinSayisi)
      .code("skor", &SoruKontrol::skor)
      .code("level", &SoruKontrol::level)
      .field("dogruRenk", &SoruKontrol::dogruRenk)
      .field("yanlisRenk", &SoruKontrol::yanlisRenk)
      .field("normalRenk", &SoruKontrol::normalRenk)
      .code("devam", &SoruKontrol::devam)
      .asset("butonBg", &SoruKontrol::butonBg)
      .field("DoğruPanel", &SoruKontrol::DoğruPanel)
      .field("YanlısPanel", &SoruKontrol::YanlısPanel)
      .field("BittiPanel", &SoruKontrol::BittiPanel)
      .field("YetersizAltın", &SoruKontrol::YetersizAltın)
      .field("progressObje", &SoruKontrol::progressObje)
      .field("sorusistemObje", &SoruKontrol::sorusistemObje)
      .field("_ses", &SoruKontrol::_ses)
      .action("CevapKontrol", &SoruKontrol::CevapKontrol)
      .action("SonrakiSoru", &SoruKontrol::SonrakiSoru)
      .action("CevapEle", &SoruKontrol::CevapEle)
      .action("SoruGec", &SoruKontrol::SoruGec)
      .action("OdulluReklam", &SoruKontrol::OdulluReklam)
      .method("DoğruPanelAçılışı", &SoruKontrol::DoğruPanelAçılışı)
      .method("YanlışPanelAçılışı", &SoruKontrol::YanlışPanelAçılışı)
      .method("YetersizAltınSil", &SoruKontrol::YetersizAltınSil);
}
ENG_COMPONENT(SoruKontrol, "SoruKontrol")
