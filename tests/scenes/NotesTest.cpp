// The two-second notes ("Not enough gold", "+20 gold", "closed early", "No
// advert available", "Loading an advert…") hide nothing on screen: each one,
// brought up as a player brings it up in the real scenes, covers no shown
// text and no shown button but its own (the question, the answers, the
// score, the gold, the jokers, a result panel's words and buttons), and
// stays clear of the foot of the canvas, where the save notice goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/level/LevelPlay.h"

namespace {

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool within(const eng::Object& o, const eng::Object& root) {
  for (const eng::Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Every shown object with words or a tap to give whose rect the note's
// rect meets, but the note's own.
std::vector<std::string> hidden(TestGame& g, const std::string& notePath) {
  eng::Object& note = g.at(notePath);
  const eng::Rect r = note.canvasRect();
  std::vector<std::string> out;
  g.engine().forEachObject([&](eng::Object& o) {
    if (!o.activeInHierarchy() || within(o, note)) return;
    const bool says = o.text() && !o.text()->text.empty();
    if ((says || o.button()) && overlap(r, o.canvasRect())) out.push_back(o.path());
  });
  return out;
}

struct Case {
  const char* what;
  int sahne;
  const char* note;
  TestGameOptions options;
  int altin;
  std::function<void(TestGame&)> play;  // brings the note up
};

TestGameOptions reklamsiz() {
  TestGameOptions o;
  o.adsFill = false;
  return o;
}

void izle(TestGame& g, const char* buton, bool sonuna) {
  g.wait(1.0);
  g.tap(buton);
  ASSERT_NE(g.ads().showing(), nullptr);
  g.ads().finishShowing(sonuna);
  g.frames(2);
}

// Under a result panel (the question and its jokers hidden), the advert's
// note comes up from the gold bar's button.
void panelAltinda(TestGame& g, bool dogru) {
  levelplay::cevapla(g, dogru);
  g.wait(0.6);
  ASSERT_TRUE(g.shown(dogru ? levelplay::kDogruPanel : levelplay::kYanlisPanel));
  izle(g, levelplay::kAltinAl, true);
}

void bittiAltinda(TestGame& g) {
  for (int i = 0; i < 15; ++i) {
    levelplay::cevapla(g, i % 2 == 0);
    levelplay::panelGec(g);
  }
  ASSERT_TRUE(g.shown(levelplay::kBittiPanel));
  izle(g, levelplay::kAltinAl, false);
}

TEST(Notes, ATwoSecondNoteHidesNothingOnScreen) {
  using namespace levelplay;
  const Case cases[] = {
      {"not enough gold", 3, kYetersiz, {}, 0, [](TestGame& g) { g.tap(kEle); }},
      {"+20 gold", 3, "Canvas/ReklamNotlari/Odul", {}, 100, [](TestGame& g) { izle(g, kAltinAl, true); }},
      {"closed early", 3, "Canvas/ReklamNotlari/Kapandi", {}, 100, [](TestGame& g) { izle(g, kAltinAl, false); }},
      {"+20 gold over a right answer's panel", 3, "Canvas/ReklamNotlari/Odul", {}, 100,
       [](TestGame& g) { panelAltinda(g, true); }},
      {"+20 gold over a wrong answer's panel", 3, "Canvas/ReklamNotlari/Odul", {}, 100,
       [](TestGame& g) { panelAltinda(g, false); }},
      {"closed early over the finished panel", 3, "Canvas/ReklamNotlari/Kapandi", {}, 100, bittiAltinda},
      {"no advert", 3, "Canvas/ReklamNotlari/Yok", reklamsiz(), 100,
       [](TestGame& g) {
         g.wait(2.0);
         g.tap(kAltinAl);
       }},
      {"loading an advert", 3, "Canvas/ReklamNotlari/Yukleniyor", {}, 100, [](TestGame& g) { g.tap(kAltinAl); }},
      {"the shop: +20 gold", 6, "Canvas/ReklamNotlari/Odul", {}, 100, [](TestGame& g) { izle(g, "Canvas/Izle", true); }},
      {"the shop: closed early", 6, "Canvas/ReklamNotlari/Kapandi", {}, 100,
       [](TestGame& g) { izle(g, "Canvas/Izle", false); }},
      {"the shop: loading an advert", 6, "Canvas/ReklamNotlari/Yukleniyor", {}, 100,
       [](TestGame& g) { g.tap("Canvas/Izle"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g(c.options);
    g.store().write("dil", 2);
    g.store().write("level", 1);
    g.store().write("altin", c.altin);
    g.start();
    g.load(c.sahne);
    c.play(g);
    ASSERT_TRUE(g.shown(c.note)) << "the note never showed";
    EXPECT_EQ(hidden(g, c.note), std::vector<std::string>{});
    const eng::Rect r = g.at(c.note).canvasRect();
    EXPECT_LE(r.y + r.h, 1800) << "under the save notice's band";
  }
}

}  // namespace
