#pragma once
// The survival run: random questions with repeats against a clock that starts
// at 60 s and gains 3 s per correct answer. The first wrong answer, the clock
// reaching zero or the 61st answer ends the run. A run lives as long as its
// scene: a new run is a fresh load, and nothing is saved.

#include <limits>
#include <string>
#include <vector>

#include "engine/Components.h"

class Gecis;

class Survival : public eng::Component {
 public:
  static void describe(eng::Bind<Survival>& b);

  static constexpr int kSoruAraligi = 46;  // draws from bank entries 0..45; 46 and 47 are never asked
  static constexpr int kSoruSiniri = 61;   // answers a run accepts at most
  static constexpr float kBaslangic = 60.0f;
  static constexpr float kEkSure = 3.0f;   // per correct answer
  static constexpr double kBekleme = 0.5;  // from an answer to its next step

  // Bound in the scene on each answer button, with the button's letter.
  void CevapKontrol(const std::string& cevap);

  void sceneStart() override;
  void frame() override;  // the clock: runs on below zero, never clamped

 private:
  // Set in the scene.
  Gecis* gecisReklam = nullptr;
  eng::Color dogruRenk;
  eng::Color yanlisRenk;
  eng::Color normalRenk;
  std::string butonBg;
  std::vector<eng::Button*> cevapButonlari;  // A, B, C, D; child 0 of each holds its option label
  eng::Object* SoruPanel = nullptr;
  eng::Object* YanlışPanel = nullptr;
  eng::Object* BittiPanel = nullptr;
  eng::Text* soruText = nullptr;
  eng::Text* zamanText = nullptr;
  eng::Text* skorText = nullptr;
  eng::Text* skorText2 = nullptr;  // the wrong panel's score
  eng::Text* skorText3 = nullptr;  // the finished panel's score, written only after 61 answers
  eng::Sound* _ses = nullptr;

 public:
  // Set by code.
  std::vector<std::string> sorular;
  std::vector<std::string> cevaplar;
  std::vector<std::string> dogruCevaplar;
  int32_t kacSoruSorduk = 0;  // answers accepted, correct and wrong
  int32_t kacinciSoru = 0;    // bank index of the question on screen
  int32_t skor = 0;           // correct answers
  bool oyunAktif = true;      // the answer gate
  float zaman = kBaslangic;

 private:
  char ayirac_ = '.';  // the clock's decimal separator, by the stored language
  // The clock's label as last written, and the tenths it shows: the label is
  // written again only once they change (NaN: write it in the next frame).
  double yazılanOnda_ = std::numeric_limits<double>::quiet_NaN();
  std::string yazılanZaman_;

  // Helpers.
  void SoruGetir();
  void Efektler(const std::string& dy, const std::string& cevap);
  void NormaleDondur();
  void ButonlarıAcKapat(const std::string& acKapa);
  void YanlışPanelAçılışı();
};
