// Choosing a language in its scene, and the localised labels that follow the
// stored code.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/menus/UILang.h"
#include "tests/content/SceneJson.h"
#include "tests/support/TestGame.h"

namespace {

bool satırVar(const std::vector<std::string>& log, const std::string& satır) {
  return std::find(log.begin(), log.end(), satır) != log.end();
}

// Every localised label of the current scene: its path, its text, its four translations.
struct Etiket {
  std::string path, text;
  const UILang* ui;
};
std::vector<Etiket> etiketler(TestGame& g) {
  std::vector<Etiket> out;
  g.engine().forEachObject([&](eng::Object& o) {
    if (auto* ui = o.component<UILang>(); ui && o.text()) out.push_back({o.path(), o.text()->text, ui});
  });
  return out;
}

TEST(Language, ChoosingALanguageStoresItLogsItAndTheMenuSpeaksIt) {
  struct Row {
    const char* button;
    int code;
    std::string UILang::*text;
    const char* play;  // the play button's caption in that language
    eng::Language host;  // what the host is told, for the front ends' own words
  };
  const Row rows[] = {{"TR", 1, &UILang::TR, "Oyna", eng::Language::Turkish},
                      {"EN", 2, &UILang::EN, "Play", eng::Language::English},
                      {"ES", 3, &UILang::ES, "Jugar", eng::Language::Spanish},
                      {"FR", 4, &UILang::FR, "Jouer", eng::Language::French}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    TestGame g;
    g.start();
    g.frames(1);
    ASSERT_EQ(g.engine().sceneIndex(), 5);
    EXPECT_EQ(g.host().language().chosen(), std::nullopt) << "a first run has no language yet";
    g.log();
    g.tap(std::string("Canvas/Languages/") + r.button);
    EXPECT_EQ(g.store().read("dil"), r.code);
    EXPECT_EQ(g.host().language().chosen(), r.host);
    EXPECT_TRUE(satırVar(g.log(), std::to_string(r.code))) << "no log line \"" << r.code << "\"";
    EXPECT_EQ(g.store().read("altin"), 100);  // choosing writes no other key
    ASSERT_EQ(g.engine().sceneIndex(), 0);
    g.frames(2);
    ASSERT_EQ(g.engine().sceneIndex(), 0) << "the menu sent the player back";
    EXPECT_EQ(g.text("Canvas/Play/Label"), r.play);
    const auto labels = etiketler(g);
    EXPECT_GE(labels.size(), 7u);
    for (auto& l : labels) EXPECT_EQ(l.text, l.ui->*r.text) << l.path;
  }
}

// Back from the language screen leads to the menu once a language is chosen.
// On a first run there is none, and the menu would only send the player back:
// back does nothing then, and no frame shows another scene.
TEST(Language, BackLeadsToTheMenuOnlyOnceALanguageIsChosen) {
  struct Row {
    const char* how;
    int dil;  // stored before the start; 0: a first run
    int to;   // the scene back leads to
  };
  const Row rows[] = {{"key", 0, 5}, {"Geri", 0, 5}, {"key", 2, 0}, {"Geri", 2, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.how) + (r.dil ? " with a language" : " on a first run"));
    TestGame g;
    if (r.dil) g.store().write("dil", r.dil);
    g.start();
    if (r.dil) g.load(5);
    g.frames(1);
    ASSERT_EQ(g.engine().sceneIndex(), 5);
    if (std::string(r.how) == "key") {
      g.back();
    } else {
      g.tap("Canvas/Geri");
    }
    for (int frame = 0; frame < 3; ++frame) {
      ASSERT_EQ(g.engine().sceneIndex(), r.to) << "frame " << frame;
      g.frames(1);
    }
  }
}

TEST(Language, WithoutACodeFromOneToFourLabelsKeepTheirAuthoredTexts) {
  struct Row {
    int dil;
    int scene;  // where the game settles
    const char* file;
  };
  // 0 and below: the first-run rule sends the player to the language choice.
  const Row rows[] = {{0, 5, "5_language.json"}, {-1, 5, "5_language.json"},
                      {5, 0, "0_menu.json"},     {99, 0, "0_menu.json"}};
  for (const Row& r : rows) {
    SCOPED_TRACE("dil " + std::to_string(r.dil));
    TestGame g;
    if (r.dil != 0) g.store().write("dil", r.dil);
    g.start();
    g.frames(1);
    ASSERT_EQ(g.engine().sceneIndex(), r.scene);
    EXPECT_EQ(g.host().language().chosen(), std::nullopt) << "the front ends speak English";
    const auto authored = scenejson::yazılıMetinler(r.file);
    const auto labels = etiketler(g);
    ASSERT_FALSE(labels.empty());
    for (auto& l : labels) {
      ASSERT_TRUE(authored.count(l.path)) << l.path;
      EXPECT_EQ(l.text, authored.at(l.path)) << l.path;
    }
  }
}

TEST(Language, ChoosingTheStoredLanguageAgainChangesNothingElse) {
  TestGame g;
  const std::vector<std::pair<std::string, int>> kayıt = {{"dil", 2},          {"altin", 55}, {"level", 3},
                                                          {"acikLeveller", 3}, {"skor1", 12}, {"skor2", 10},
                                                          {"skor3", 4}};
  for (auto& [k, v] : kayıt) g.store().write(k, v);
  g.start();
  g.tap("Canvas/Language");
  ASSERT_EQ(g.engine().sceneIndex(), 5);
  EXPECT_EQ(g.text("Canvas/Title"), "Choose a language");
  g.log();
  g.tap("Canvas/Languages/EN");
  EXPECT_TRUE(satırVar(g.log(), "2"));
  g.frames(1);
  EXPECT_EQ(g.engine().sceneIndex(), 0);
  for (auto& [k, v] : kayıt) EXPECT_EQ(g.store().read(k), v) << k;
}

}  // namespace
