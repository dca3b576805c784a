// At the smallest terminal the game is laid out for (40 x 24) and above, no
// shipped text is cut: every question and option of every bank in the level
// and survival scenes, every fact on the level's result panels, and every
// label of every scene, panels and notes included, in all four languages. A cut text ends in "…"; a clipped one
// loses words: both are looked for on the composed screen.
#if TRIVIA_HAVE_TERMINAL

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontends/text/Session.h"
#include "game/data/Banka.h"
#include "tests/support/Field.h"
#include "tests/support/TestGame.h"

namespace terminal {
namespace {

const std::pair<int, int> kSizes[] = {{40, 24}, {80, 30}, {160, 50}, {60, 24}, {40, 40}};

struct Oyun {
  explicit Oyun(int dil) {
    g.store().write("dil", dil);
    g.store().write("level", 1);
    g.store().write("acikLeveller", 1);
    g.start();
  }
  void size(int cols, int rows) {
    s.resize(cols, rows);
    s.frame(1.0 / 60);
  }
  // "" when every word of `text` shows and nothing ends in "…"; else why not.
  std::string missing(const std::string& text) {
    const std::string shown = s.screen().text();
    if (shown.find("…") != std::string::npos) return "a text is cut (…)";
    std::istringstream words(text);
    for (std::string w; words >> w;)
      if (shown.find(w) == std::string::npos) return "\"" + w + "\" of \"" + text + "\" does not show";
    return "";
  }
  TestGame g;
  Session s{g.engine()};
};

void setText(TestGame& g, const std::string& path, const std::string& text) { g.at(path).text()->text = text; }

TEST(NoCutText, EveryQuestionAndOptionOfEveryBankShowsWhole) {
  struct Yer {
    int sahne;
    const char* soru;
    const char* cevap;  // the answer buttons' parent
  };
  const Yer yerler[] = {{3, "Canvas/SoruSistemi/Kart/Soru", "Canvas/SoruSistemi"},
                        {4, "Canvas/SoruPanel/Card/Soru", "Canvas/SoruPanel"}};
  for (int dil = 1; dil <= 4; ++dil) {
    const auto banka = bankaYukle(dil);
    ASSERT_TRUE(banka);
    for (const Yer& y : yerler) {
      Oyun o(dil);
      o.g.load(y.sahne);
      for (auto [cols, rows] : kSizes) {
        o.s.resize(cols, rows);
        for (std::size_t i = 0; i < banka->sorular.size(); ++i) {
          setText(o.g, y.soru, banka->sorular[i]);
          const auto secenekler = secenekleriBol(banka->cevaplar[i]);
          for (std::size_t k = 0; k < 4; ++k)
            setText(o.g, std::string(y.cevap) + "/" + "ABCD"[k] + "/Label", secenekler[k]);
          o.s.frame(0);
          for (const std::string& t : std::vector<std::string>{banka->sorular[i], secenekler[0], secenekler[1],
                                                               secenekler[2], secenekler[3]}) {
            const std::string why = o.missing(t);
            ASSERT_EQ(why, "") << "language " << dil << ", scene " << y.sahne << ", entry " << i << " at " << cols
                               << "x" << rows << "\n"
                               << o.s.screen().text();
          }
        }
      }
    }
  }
}

// The result panels of a level, with the fact of every entry of every bank
// under the score, and on the wrong panel the correct option above it, as the
// game writes them.
TEST(NoCutText, EveryFactShowsWholeOnBothResultPanels) {
  const char* kDiller[] = {"", "TR", "EN", "ES", "FR"};
  for (int dil = 1; dil <= 4; ++dil) {
    const auto banka = bankaYukle(dil);
    ASSERT_TRUE(banka);
    Oyun o(dil);
    o.g.load(3);
    o.g.at("Canvas/SoruSistemi").setActive(false);
    const eng::Component* not_ = o.g.at("Canvas/DogruCevap").component("DoğruCevapNotu");
    ASSERT_NE(not_, nullptr);
    const std::string onEk = testsupport::field<std::string>(*not_, kDiller[dil]);
    for (const char* panel : {"Canvas/DogruPanel", "Canvas/YanlisPanel"}) {
      const std::string yol = panel;
      o.g.at(yol).setActive(true);
      setText(o.g, yol + "/Skor", "Score = (14/15)");
      for (auto [cols, rows] : kSizes) {
        o.s.resize(cols, rows);
        for (std::size_t i = 0; i < banka->bilgiler.size(); ++i) {
          std::vector<std::string> texts = {banka->bilgiler[i], o.g.text(yol + "/Baslik"), o.g.text(yol + "/Skor")};
          setText(o.g, yol + "/Bilgi", banka->bilgiler[i]);
          if (o.g.engine().find(yol + "/DogruCevap")) {
            texts.push_back(onEk + secenekleriBol(banka->cevaplar[i])[i % 4]);
            setText(o.g, yol + "/DogruCevap", texts.back());
          }
          o.s.frame(0);
          for (const auto& t : texts) {
            const std::string why = o.missing(t);
            ASSERT_EQ(why, "") << "language " << dil << ", " << yol << ", entry " << i << " at " << cols << "x"
                               << rows << "\n"
                               << o.s.screen().text();
          }
        }
      }
      o.g.at(yol).setActive(false);
    }
  }
}

// Shows `o` and everything hidden inside it; gives back what it changed.
void showAll(eng::Object& o, std::vector<eng::Object*>& changed) {
  if (!o.activeSelf()) {
    o.setActive(true);
    changed.push_back(&o);
  }
  for (auto& c : o.children()) showAll(*c, changed);
}

void collectTexts(const eng::Object& o, std::vector<std::string>& out) {
  if (!o.activeInHierarchy()) return;
  // A text of no ink is drawn by no front end: it names an image-only button
  // for screen readers.
  if (o.text() && !o.text()->text.empty() && o.text()->color.a > 0) out.push_back(o.text()->text);
  for (auto& c : o.children()) collectTexts(*c, out);
}

TEST(NoCutText, EveryLabelOfEverySceneShowsWholeWithEachPanelOpen) {
  for (int dil = 1; dil <= 4; ++dil) {
    for (int sahne = 0; sahne < 7; ++sahne) {
      Oyun o(dil);
      if (sahne) o.g.load(sahne);
      eng::Object& canvas = o.g.at("Canvas");
      // The scene as it starts, then each hidden part of it opened on its own
      // (a panel, a note), with the longest texts the game writes into it.
      std::vector<eng::Object*> parts = {nullptr};
      for (auto& c : canvas.children())
        if (!c->activeSelf()) parts.push_back(c.get());
      for (eng::Object* part : parts) {
        std::vector<eng::Object*> changed;
        if (part) {
          // Another panel under this one would cover its words.
          for (auto& c : canvas.children())
            if (c.get() != part && c->activeSelf() && c->childCount() > 0 && !c->button()) {
              c->setActive(false);
              changed.push_back(c.get());
            }
          showAll(*part, changed);
        }
        if (eng::Object* d = part ? o.g.engine().find(part->path() + "/DogruCevap") : nullptr)
          d->text()->text = dil == 3 ? "Respuesta correcta: B) Un zapato con una cuchilla oculta" : "Correct answer: B) A shoe with a hidden blade";
        // A finished game that set a best and opened a level: its panel's lines show.
        o.g.store().write("skor1", 12);
        o.g.store().write("acikLeveller", 3);
        for (auto [cols, rows] : kSizes) {
          o.size(cols, rows);
          std::vector<std::string> texts;  // as this frame left them (the clock runs)
          collectTexts(part ? *part : canvas, texts);
          for (const auto& t : texts) {
            const std::string why = o.missing(t);
            EXPECT_EQ(why, "") << "language " << dil << ", scene " << sahne << ", "
                               << (part ? part->path() : std::string("as it starts")) << " at " << cols << "x" << rows
                               << "\n"
                               << o.s.screen().text();
            if (!why.empty()) break;
          }
        }
        for (eng::Object* c : changed) c->setActive(!c->activeSelf());
      }
    }
  }
}

}  // namespace
}  // namespace terminal

#endif
