// The keyboard focus rule, played through the shipped scenes headless as a
// keyboard player meets it: where the focus lands when a scene starts, when a
// panel opens, when a question shows, and that no rule puts it on an advert.
#include "engine/ui/Focus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/level/LevelPlay.h"
#include "tests/game/survival/SurvivalOyunu.h"

namespace {

using levelplay::cevapYolu;
constexpr const char* kSoruMetni = survival_test::kSoru;

// The ring follows the game as a front end's does: updated after every frame.
struct Odak {
  eng::FocusRing ring;
  std::string after(TestGame& g, int frames = 0) {
    for (int i = 0; i < frames; ++i) {
      g.frames(1);
      ring.update(g.engine());
    }
    ring.update(g.engine());
    return ring.focusedPath();
  }
  // Enter: a tap at the focused button, then the ring updated.
  std::string enter(TestGame& g) {
    auto at = ring.tapPoint();
    EXPECT_TRUE(at) << "nothing has the focus";
    g.engine().frame(TestGame::kFrame, {at, false});
    return after(g);
  }
};

struct IlkOdak {
  int sahne;
  int dil;
  const char* odak;
};

TEST(FocusRing, ANewSceneFocusesItsMainButtonOrElseItsFirstButNeverAnAdvertOrTheBackControl) {
  const IlkOdak tablo[] = {
      {0, 2, "Canvas/Play"},
      {1, 2, "Canvas/Levels"},
      {2, 2, "Canvas/Levels/Level1"},          // the locked ones cannot take it
      {3, 2, "Canvas/SoruSistemi/A"},          // not "+20 gold", which draws first
      {4, 2, "Canvas/SoruPanel/A"},
      {5, 3, "Canvas/Languages/ES"},           // the stored language
      {5, 4, "Canvas/Languages/FR"},
      {6, 2, "Canvas/Menu"},                   // not the advert button
  };
  for (const auto& t : tablo) {
    TestGame g;
    g.store().write("dil", t.dil);
    g.store().write("level", 1);
    g.start();
    if (t.sahne != 0) g.load(t.sahne);
    Odak o;
    EXPECT_EQ(o.after(g), t.odak) << "scene " << t.sahne << ", language " << t.dil;
  }
}

TEST(FocusRing, ALevelGameGoesFromTheFirstAnswerToThePanelsButtonAndBackWithEnterAlone) {
  auto g = levelplay::oyun();
  Odak o;
  ASSERT_EQ(o.after(*g), cevapYolu("A"));
  std::set<std::string> visited;
  for (int soru = 0; soru < 15; ++soru) {
    // Enter answers A, whatever it is; the panel's button takes the focus.
    const bool dogru = levelplay::dogruHarf(*g) == "A";
    EXPECT_EQ(o.enter(*g), cevapYolu("A")) << "question " << soru;
    if (g->ads().showing()) g->ads().finishShowing(false);
    const std::string panel = o.after(*g, 30);
    visited.insert(panel);
    if (soru == 14) {
      EXPECT_EQ(panel, "Canvas/BittiPanel/Tekrar");
      break;
    }
    EXPECT_EQ(panel, dogru ? "Canvas/DogruPanel/Devam" : "Canvas/YanlisPanel/Devam") << "question " << soru;
    EXPECT_EQ(o.enter(*g), cevapYolu("A")) << "after the panel of question " << soru;
  }
  EXPECT_EQ(levelplay::sayi(*g, "kacSoruSorduk"), 15);
  EXPECT_FALSE(visited.count(levelplay::kAltinAl));
}

TEST(FocusRing, TabReachesTheAdvertAndTheBackControlButEnterOnlyTapsWhereThePlayerPutIt) {
  auto g = levelplay::oyun();
  Odak o;
  o.after(*g);
  std::set<std::string> ring;
  for (int i = 0; i < 12; ++i) {
    o.ring.next();
    ring.insert(o.ring.focusedPath());
  }
  EXPECT_EQ(ring, (std::set<std::string>{levelplay::kAltinAl, cevapYolu("A"), cevapYolu("B"), cevapYolu("C"),
                                         cevapYolu("D"), levelplay::kPas, levelplay::kEle, "Canvas/Geri"}));
  // Shift-Tab from the first answer goes to the advert, drawn before it.
  while (o.ring.focusedPath() != cevapYolu("A")) o.ring.next();
  o.ring.previous();
  ASSERT_EQ(o.ring.focusedPath(), levelplay::kAltinAl);
  g->wait(1.0);  // the rewarded advert has loaded
  o.enter(*g);
  EXPECT_NE(g->ads().showing(), nullptr);
}

TEST(FocusRing, ARemovedOptionLosesTheFocusToTheFirstOptionLeft) {
  auto g = levelplay::oyun();
  Odak o;
  o.after(*g);
  while (o.ring.focusedPath() != levelplay::kEle) o.ring.next();
  o.enter(*g);  // the removal joker: two wrong options go, the joker is spent
  ASSERT_FALSE(g->at(levelplay::kEle).button()->interactable);
  std::string ilk;
  for (const auto& h : levelplay::kHarfler)
    if (ilk.empty() && g->at(cevapYolu(h)).button()->interactable) ilk = cevapYolu(h);
  EXPECT_EQ(o.ring.focusedPath(), ilk);
}

TEST(FocusRing, SurvivalReturnsToTheFirstAnswerForEachQuestionAndPanelsCoverTheAnswers) {
  survival_test::SurvivalOyunu s(2, survival_test::reklamsiz(2));
  Odak o;
  o.after(s.g);
  // Put the focus on the correct answer and take it with Enter.
  const std::string dogru = survival_test::buton(s.dogru());
  while (o.ring.focusedPath() != dogru) o.ring.next();
  o.enter(s.g);
  const std::string onceki = s.g.text(kSoruMetni);
  EXPECT_EQ(o.after(s.g, 31), survival_test::buton("A"));
  EXPECT_NE(s.g.text(kSoruMetni), onceki) << "the seed draws the same question twice: pick another";

  // A wrong answer: the wrong panel's main button, and Tab no longer reaches
  // the answers under it.
  const std::string yanlis = survival_test::buton(s.yanlis());
  while (o.ring.focusedPath() != yanlis) o.ring.next();
  o.enter(s.g);
  EXPECT_EQ(o.after(s.g, 30), "Canvas/YanlışPanel/Replay");
  for (int i = 0; i < 6; ++i) {
    o.ring.next();
    EXPECT_EQ(o.ring.focusedPath().rfind("Canvas/SoruPanel", 0), std::string::npos) << o.ring.focusedPath();
  }
}

TEST(FocusRing, TheSameSceneStartedAfreshStartsTheFocusAfresh) {
  auto g = levelplay::oyun();
  Odak o;
  o.after(*g);
  o.ring.next();
  o.ring.next();
  ASSERT_NE(o.ring.focusedPath(), cevapYolu("A"));
  g->engine().requestScene(3);  // "Play again": the same scene, new objects
  EXPECT_EQ(o.after(*g, 1), cevapYolu("A"));
}

}  // namespace
