// What a screen reader is told as it happens, said by the scenes: the
// shipped survival run played headless as a player meets it, the same run
// with its objects renamed and without the marks, and the clock's rule over
// an inline scene.
#include "engine/ui/Announce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/survival/SurvivalOyunu.h"
#include "tests/support/Snippet.h"

namespace {

using survival_test::SurvivalOyunu;

// The shipped scene files, the survival scene's text passed through `edit`.
std::vector<eng::SceneText> scenes(const std::function<void(std::string&)>& edit = [](std::string&) {}) {
  std::vector<eng::SceneText> out;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TRIVIA_CONTENT_DIR) + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    out.push_back({entry.path().filename().string(), text.str()});
    if (out.back().file == "4_survival.json") edit(out.back().text);
  }
  return out;
}

const std::string& survivalScene(const std::vector<eng::SceneText>& all) {
  for (const auto& s : all)
    if (s.file == "4_survival.json") return s.text;
  throw std::runtime_error("no survival scene");
}

// Each object's name, and every reference to it, with "Renamed" after it.
void renameObject(std::string& text, const std::string& object) {
  const auto all = [&](const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  all("\"name\": \"" + object + "\"", "\"name\": \"" + object + "Renamed\"");
  all("/" + object + "\"", "/" + object + "Renamed\"");
}

// Drops every Announce component from the scene, wherever it stands.
void unmark(std::string& text) {
  nlohmann::json scene = nlohmann::json::parse(text);
  const std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& object) {
    if (object.contains("components")) {
      auto& list = object["components"];
      list.erase(std::remove_if(list.begin(), list.end(), [](const nlohmann::json& c) { return c["type"] == "Announce"; }),
                 list.end());
    }
    if (object.contains("children"))
      for (auto& child : object["children"]) walk(child);
  };
  for (auto& object : scene["objects"]) walk(object);
  text = scene.dump();
}

// A survival run in frames of 0.25 s, the announcer asked after each, as the
// page asks: a right answer once the clock has read 30, then the clock left
// to run out. Everything said, in order.
std::vector<std::string> playRun(int dil, std::vector<eng::SceneText> files) {
  TestGameOptions options = survival_test::reklamsiz();
  options.scenes = std::move(files);
  SurvivalOyunu o(dil, std::move(options));
  eng::Announcer announcer;
  std::vector<std::string> said;
  const auto listen = [&] {
    for (auto& text : announcer.update(o.g.engine())) said.push_back(text);
  };
  listen();
  for (int i = 0; i < 120; ++i) {
    o.adim(0.25);
    listen();
  }
  EXPECT_EQ(o.s().zaman, 30.0f);
  o.cevapla(o.dogru(), 0.25);
  listen();
  for (int i = 0; i < 200; ++i) {
    o.adim(0.25);
    listen();
  }
  EXPECT_LT(o.s().zaman, -10.0f) << "the clock ran out";
  return said;
}

TEST(Announcer, TheSurvivalClockIsSaidAtItsMarksAndTheScoreWhenItChanges) {
  const struct {
    int dil;
    const char* caption;
    const char* score;
  } kDiller[] = {{2, "Time left", "Score=1"}, {1, "Kalan süre", "Score=1"}};  // "49.9" and "49,9"
  for (const auto& d : kDiller) {
    std::vector<std::string> expected;
    for (int s : {50, 40, 30}) expected.push_back(std::string(d.caption) + " " + std::to_string(s));
    expected.push_back(d.score);  // 3 s added: said as the score, not as the clock
    for (int s : {30, 20, 10, 5, 4, 3, 2, 1}) expected.push_back(std::string(d.caption) + " " + std::to_string(s));
    EXPECT_EQ(playRun(d.dil, scenes()), expected) << "language " << d.dil;
  }
}

// The component on the object says what is announced, not the object's name.
TEST(Announcer, RenamedObjectsAreSaidAsBeforeAndUnmarkedOnesNotAtAll) {
  const std::vector<std::string> shipped = playRun(2, scenes());
  ASSERT_FALSE(shipped.empty());

  const auto others = scenes([](std::string& text) {
    for (const char* object : {"Zaman", "TimeCaption", "Skor"}) renameObject(text, object);
  });
  for (const char* gone : {"Zaman\"", "TimeCaption\"", "Skor\""})
    ASSERT_EQ(survivalScene(others).find(gone), std::string::npos) << gone << " is still named";
  EXPECT_EQ(playRun(2, others), shipped);

  const auto unmarked = scenes(&unmark);
  ASSERT_EQ(survivalScene(unmarked).find("Announce"), std::string::npos);
  EXPECT_EQ(playRun(2, unmarked), std::vector<std::string>{});
}

TEST(Announcer, AScenesFirstLookAndAnObjectThatAppearsSayNothing) {
  SnippetGame g({R"({"name": "A", "objects": [
    {"name": "Note", "text": {"text": "one"}, "components": [{"type": "Announce", "when": "changed"}]},
    {"name": "Late", "shown": false, "text": {"text": "x"}, "components": [{"type": "Announce", "when": "changed"}]}]})"});
  g.engine->start();
  eng::Announcer announcer;
  eng::Object& note = *g.engine->find("Note");
  eng::Object& late = *g.engine->find("Late");
  EXPECT_EQ(announcer.update(*g.engine), std::vector<std::string>{});
  note.text()->text = "two";
  late.setActive(true);
  late.text()->text = "y";
  EXPECT_EQ(announcer.update(*g.engine), std::vector<std::string>{"two"});
  late.text()->text = "z";
  EXPECT_EQ(announcer.update(*g.engine), std::vector<std::string>{"z"});
  EXPECT_EQ(announcer.update(*g.engine), std::vector<std::string>{}) << "nothing changed";
  g.engine->requestScene(0);
  g.frames(1);  // the scene afresh: its objects are new ones
  g.engine->find("Note")->text()->text = "three";
  EXPECT_EQ(announcer.update(*g.engine), std::vector<std::string>{}) << "a new scene";
}

// Between two looks a clock may run past a mark (the page looks once for a
// few frames): it is said at the seconds it shows then.
TEST(Announcer, AClockIsSaidWhenItRunsDownToOrPastAMark) {
  const struct {
    const char* from;
    const char* to;
    std::vector<std::string> said;
  } kAdimlar[] = {
      {"60.0", "50.1", {}},
      {"50.1", "50.0", {"Left 50"}},
      {"50.0", "49.9", {}},         // still 50 whole seconds
      {"41.0", "39.2", {"Left 40"}},  // past 40 between two looks
      {"12.0", "8.0", {"Left 8"}},
      {"8.0", "6.5", {}},
      {"6.5", "5.0", {"Left 5"}},
      {"3.0", "1.0", {"Left 1"}},
      {"1.0", "0.0", {}},           // zero is the end, said by its panel
      {"20.0", "23.0", {}},         // time added
      {"20.0", "a clock", {}},      // not a clock
      {"a clock", "10.0", {}},
  };
  SnippetGame g({R"({"name": "A", "objects": [
    {"name": "Caption", "text": {"text": "Left"}},
    {"name": "Clock", "text": {"text": "60.0"},
     "components": [{"type": "Announce", "when": "seconds", "every": 10, "last": 5, "caption": "Caption"}]}]})"});
  g.engine->start();
  eng::Announcer announcer;
  announcer.update(*g.engine);
  eng::Text& clock = *g.engine->find("Clock")->text();
  for (const auto& a : kAdimlar) {
    clock.text = a.from;
    announcer.update(*g.engine);
    clock.text = a.to;
    EXPECT_EQ(announcer.update(*g.engine), a.said) << a.from << " -> " << a.to;
  }
}

TEST(Announcer, WholeSecondsLeftReadsTheClocksText) {
  const struct {
    const char* text;
    std::optional<int> seconds;
  } kDurumlar[] = {
      {"49.9", 50}, {"50.0", 50}, {"49,1", 50}, {"7", 7},    {"0.0", 0},
      {"-0.5", 0},  {"-1.0", -1}, {"", {}},     {"1.", {}},  {".5", {}},
      {"-", {}},    {"1.2s", {}}, {"1 2", {}},  {"1234567890", {}},
  };
  for (const auto& d : kDurumlar) EXPECT_EQ(eng::wholeSecondsLeft(d.text), d.seconds) << '"' << d.text << '"';
}

}  // namespace
