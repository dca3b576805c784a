#pragma once
// The level game: fifteen questions from the level's pool of the stored
// language's bank, judged one at a time, with the two jokers and the gold that
// pays for them. Gold, best scores and opened levels are written to the store
// the moment they change, so leaving the scene at any point loses nothing.
//
// The answer gate `devam` is open only while a question waits for its answer;
// every counted answer (an answer or a skip) closes it and schedules exactly
// one result panel 0.5 s later.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Components.h"

#include "game/data/OdulAlan.h"

class Gecis;
class Odullu;

class SoruKontrol : public eng::Component, public OdulAlan {
 public:
  static void describe(eng::Bind<SoruKontrol>& b);

  void sceneStart() override;

  // From CevapBtn: the tapped letter, "A".."D".
  void CevapKontrol(const std::string& cevap);
  void SonrakiSoru();  // the result panels' button
  void CevapEle();     // removal joker: two wrong options go
  void SoruGec();      // skip joker: counts as a correct answer
  // "g": show a rewarded advert; "o": grant its reward.
  void OdulluReklam(const std::string& gosterVeyaOdulVer);
  void OdulAl() override;  // from Odullu: a watched advert's gold

 private:
  // Set in the scene.
  Gecis* gecisReklam = nullptr;
  Odullu* odulluReklam = nullptr;
  std::vector<eng::Button*> cevapButonlari;   // A, B, C, D in that order
  std::vector<eng::Button*> aksiyonButonlari;  // entry 1 is the removal joker
  eng::Text* soruText = nullptr;
  eng::Text* altinText = nullptr;
  eng::Text* skorText = nullptr;
  eng::Text* skorText2 = nullptr;
  eng::Text* skorText3 = nullptr;
  eng::Text* bilgiText = nullptr;   // the fact of the question just answered, on the correct panel
  eng::Text* bilgiText2 = nullptr;  // the same on the wrong panel, under the correct option
  eng::Color dogruRenk;
  eng::Color yanlisRenk;
  eng::Color normalRenk;
  std::string butonBg;
  eng::Object* DoğruPanel = nullptr;
  eng::Object* YanlısPanel = nullptr;
  eng::Object* BittiPanel = nullptr;
  eng::Object* YetersizAltın = nullptr;
  eng::Object* progressObje = nullptr;
  eng::Object* sorusistemObje = nullptr;
  eng::Sound* _ses = nullptr;

  // Set by code (the driver and the tests read them through the type table).
  std::vector<int32_t> sorulanSorular;  // bank indexes drawn, in draw order
  std::vector<std::string> sorular;
  std::vector<std::string> cevaplar;
  std::vector<std::string> dogruCevaplar;
  std::vector<std::string> bilgiler;  // the fact of each entry
  int32_t kacinciSoru = 0;
  int32_t kacSoruSorduk = 0;
  int32_t yanlisCevapSayisi = 0;
  int32_t dogruCevapSayisi = 0;
  int32_t altinSayisi = 0;
  int32_t skor = 0;
  int32_t level = 0;
  bool devam = true;

  // Helpers.
  void SoruGetir();
  int32_t RastgeleSoru();
  void NormaleDondur();
  void ButonlarıAcKapat(const std::string& AcKapat);
  void SkorKayit();
  void LevelAc();
  void AltinKayit();
  void Efektler(const std::string& dy, const std::string& cevap);
  void Progress(const std::string& dy);
  void UpdateUI();
  void DoğruPanelAçılışı();
  void YanlışPanelAçılışı();
  void YetersizAltınSil();

  void yetersizAltin();     // shows the notice and schedules its removal
  void panelAc(eng::Object* panel, eng::Text* etiket, eng::Text* bilgi);
  bool soruGosteriliyor() const;  // a question of the bank is on screen
  void tikla();
};
