// LevelKontrol over level buttons shaped unlike the shipped scene: a fourth
// button, and a button whose open face lacks its score label.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/Snippet.h"

namespace {

// A level button as the level selection authors it, locked; `etiket` false
// leaves the open face without its score label.
std::string buton(int n, bool etiket = true) {
  // The js delimiter is needed because the label text holds )" and would end a plain raw string
  // early. The leading comma belongs to the optional part, so the children array stays valid JSON
  // without it.
  const std::string score = etiket ? R"js(, {"name": "Score", "text": {"text": "(-/15)"}})js" : "";
  return R"({"name": "L)" + std::to_string(n) + R"(", "rect": [0, )" + std::to_string(n * 200) +
         R"(, 300, 150], "button": {"interactable": false}, "children": [
      {"name": "Open", "shown": false, "children": [{"name": "Name"}, {"name": "Caption"})" + score + R"(]},
      {"name": "Locked"}]})";
}

// Both arguments are pasted in as raw JSON: `butonlar` is objects joined by commas, `liste` is
// paths with their own quotes. The paths start with Levels/ because the buttons become children of
// that object.
std::string sahne(const std::string& butonlar, const std::string& liste) {
  return R"({"name": "Leveller", "objects": [{"name": "Levels", "components": [
      {"type": "LevelKontrol", "levelButonlari": [)" + liste + R"(]}], "children": [)" + butonlar + "]}]}";
}

// Throws on a wrong path, so the failure names it and no caller dereferences null.
eng::Object& nesne(SnippetGame& g, const std::string& path) {
  eng::Object* o = g.engine->find(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

TEST(LevelKontrol, WithCountFourAFourthButtonOpensButHasNoBestToShow) {
  SnippetGame g({sahne(buton(1) + "," + buton(2) + "," + buton(3) + "," + buton(4),
                       R"("Levels/L1", "Levels/L2", "Levels/L3", "Levels/L4")")});
  // Stored before start(), since the checks follow it without a frame in between.
  g.store.write("acikLeveller", 4);
  g.store.write("skor1", 15);
  g.store.write("skor2", 12);
  g.store.write("skor3", 10);
  g.engine->start();
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const std::string b = "Levels/L" + std::to_string(n);
    // buton() authors the button not interactable and Open hidden, so these two pass only if the
    // component changed them.
    EXPECT_TRUE(nesne(g, b).button()->interactable);
    EXPECT_TRUE(nesne(g, b + "/Open").activeSelf());
    EXPECT_FALSE(nesne(g, b + "/Locked").activeSelf());
  }
  EXPECT_EQ(nesne(g, "Levels/L1/Open/Score").text()->text, "(15/15)");
  EXPECT_EQ(nesne(g, "Levels/L3/Open/Score").text()->text, "(10/15)");
  EXPECT_EQ(nesne(g, "Levels/L4/Open/Score").text()->text, "(-/15)");  // there are three bests only
}

TEST(LevelKontrol, AButtonWithoutItsScoreLabelStillOpensAndIsLogged) {
  SnippetGame g({sahne(buton(1, false) + "," + buton(2), R"("Levels/L1", "Levels/L2")")});
  g.store.write("acikLeveller", 2);
  g.store.write("skor2", 7);
  g.engine->start();
  EXPECT_TRUE(nesne(g, "Levels/L1").button()->interactable);
  EXPECT_TRUE(nesne(g, "Levels/L1/Open").activeSelf());
  // Button 2 comes after the one without a label, so its score shows that the missing label does
  // not stop the rest.
  EXPECT_EQ(nesne(g, "Levels/L2/Open/Score").text()->text, "(7/15)");
  const auto log = g.log.take();
  // Asserted, so that log[0] is not read from an empty log; the count also shows that button 2
  // adds no line.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "LevelKontrol: level 1 button has no score label");
}

}  // namespace
