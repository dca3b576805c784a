// What the module's exports do for a page, played on the real scenes: the
// changes a page draws from, the advert countdown under the page's taps and
// back key, pausing, and the start and command results the exports return.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/ui/Focus.h"
#include "engine/ui/Keyframes.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SaveNotice.h"
#include "frontends/web/Module.h"

namespace {

using nlohmann::json;

std::vector<eng::SceneText> shippedScenes() {
  std::vector<eng::SceneText> out;
  for (auto& e : std::filesystem::directory_iterator(std::string(TRIVIA_CONTENT_DIR) + "/scenes")) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    out.push_back({"content/scenes/" + e.path().filename().string(), text.str()});
  }
  return out;
}

struct Page {
  std::map<std::string, std::string, std::less<>> stored;
  web::Module module{shippedScenes(), {[this](std::string_view k) -> std::optional<std::string> {
                                          auto it = stored.find(k);
                                          if (it == stored.end()) return std::nullopt;
                                          return it->second;
                                        },
                                        [this](std::string_view k, std::string_view v) {
                                          if (refusing) return false;
                                          stored[std::string(k)] = std::string(v);
                                          return true;
                                        }}};
  bool refusing = false;  // the page's storage refuses writes (a full quota, storage off)
  // Shown nodes as the page holds them, patched from each look.
  std::map<std::string, json> nodes;
  json last;  // the last look that brought anything

  explicit Page(std::map<std::string, std::string, std::less<>> store = {{"dil", "2"}}) : stored(std::move(store)) {
    std::string error;
    web::StartOptions o;
    o.seed = 3;
    o.logToStderr = false;
    EXPECT_TRUE(module.start(o, error)) << error;
  }
  std::string run(const std::string& line) {
    std::string out;
    EXPECT_EQ(module.command(line, out), web::Module::Ok) << line << ": " << out;
    return out;
  }
  // A look that brings nothing new (an empty text) is the last one again,
  // with nothing listed.
  json look() {
    const std::string text = module.changes();
    if (text.empty()) {
      EXPECT_FALSE(last.is_null()) << "the first look must list everything";
      json same = last;
      same["nodes"] = json::array();
      same["removed"] = json::array();
      same["say"] = json::array();
      return same;
    }
    json c = last = json::parse(text);
    if (c["full"]) nodes.clear();
    for (auto& p : c["removed"]) {
      EXPECT_TRUE(nodes.count(p.get<std::string>())) << "removed a node never listed: " << p;
      nodes.erase(p.get<std::string>());
    }
    for (auto& n : c["nodes"]) {
      const json& parent = n["parent"];
      EXPECT_TRUE(parent.is_null() || nodes.count(parent.get<std::string>())) << "listed before its parent: " << n;
      nodes[n["path"].get<std::string>()] = n;
    }
    return c;
  }
  int gold() { return module.host()->store().read("altin"); }
};

// A shown object's node as the change list writes it, read back.
json describeNode(const eng::Object& o, const std::string& parent, int order, float x, float y,
                  eng::Language language) {
  web::NodeView view;
  web::viewNode(view, o, order, x, y, language);
  std::string text;
  web::writeNode(text, view, o.path(), parent);
  return json::parse(text);
}

// What the page holds after patching must be what a whole look would give.
void expectSameAsShown(Page& page) {
  std::map<std::string, json> shown;
  std::map<const eng::Object*, int> order;
  int roots = 0;
  eng::forEachShown(page.module.host()->engine(), [&](const eng::Object& o, const eng::Rect& r) {
    const std::string parent = o.parent() ? o.parent()->path() : "";
    const int n = o.parent() ? order[o.parent()]++ : roots++;
    shown[o.path()] = describeNode(o, parent, n, r.x, r.y, page.module.host()->language().speaking());
  });
  // A motion's phase runs on with no listing: the page plays it.
  std::map<std::string, json> held = page.nodes;
  for (auto* nodes : {&held, &shown})
    for (auto& [path, node] : *nodes)
      if (node.contains("motion")) node["motion"].erase("at");
  EXPECT_EQ(held, shown);
}

TEST(WebModule, ChangesListWhatChangedAndPatchToTheShownTree) {
  Page page;
  json first = page.look();
  EXPECT_TRUE(first["full"]);
  EXPECT_EQ(first["scene"], 0);
  EXPECT_EQ(first["sceneName"], "Menü");
  EXPECT_EQ(first["lang"], "en");
  expectSameAsShown(page);
  ASSERT_TRUE(page.nodes.count("Canvas/Play"));
  EXPECT_EQ(page.nodes["Canvas/Play"]["button"]["interactable"], true);
  EXPECT_FALSE(page.nodes["Canvas/Play"]["button"]["label"].get<std::string>().empty());

  json quiet = page.look();
  EXPECT_FALSE(quiet["full"]);
  EXPECT_TRUE(quiet["nodes"].empty());
  EXPECT_TRUE(quiet["removed"].empty());

  // Into the mode choice: the menu's own nodes go, the new scene's come.
  EXPECT_TRUE(page.module.tapPath("Canvas/Play"));
  page.module.frames(1);
  json next = page.look();
  EXPECT_EQ(next["scene"], 1);
  EXPECT_FALSE(next["removed"].empty());
  EXPECT_FALSE(next["nodes"].empty());
  EXPECT_FALSE(page.nodes.count("Canvas/Play"));
  expectSameAsShown(page);

  // A level game: answering recolours a button and opens a panel.
  page.run("set level 1");
  page.run("load 3");
  page.look();
  EXPECT_TRUE(page.module.tapPath("Canvas/SoruSistemi/A"));
  page.module.frames(40);
  json answered = page.look();
  EXPECT_FALSE(answered["nodes"].empty());
  expectSameAsShown(page);
}

// The list is kept from look to look; through every kind of change a level
// and the scenes make, patching it must give the tree a whole look would,
// list only nodes whose JSON changed, and put the focus where a ring that
// looks at every button after every step puts it.
TEST(WebModule, KeptListMatchesAWholeLookThroughRealChanges) {
  Page page;
  page.run("set level 1");
  eng::Engine& engine = page.module.host()->engine();
  eng::FocusRing everyStep;
  const auto hide = [&](const char* path, bool shown) {
    eng::Object* o = engine.find(path);
    ASSERT_TRUE(o) << path;
    o->setActive(shown);
  };
  const auto relabel = [&](const char* path, const char* words) {
    eng::Object* o = engine.find(path);
    ASSERT_TRUE(o && o->text()) << path;
    o->text()->text = words;
  };
  const struct {
    const char* step;
    std::function<void()> act;
    bool quiet = false;  // nothing drawn changed: the list must say nothing
  } steps[] = {
      {"the menu, settled", [&] { page.module.frames(30); }},
      {"nothing happened", [] {}, true},
      {"into the mode choice", [&] { EXPECT_TRUE(page.module.tapPath("Canvas/Play")), page.module.frames(1); }},
      {"a level loaded", [&] { page.run("load 3"), page.module.frames(1); }},
      {"the first answer tapped", [&] { EXPECT_TRUE(page.module.tapPath("Canvas/SoruSistemi/A")); }},
      {"its panel shown", [&] { page.module.frames(40); }},
      {"played on", [&] { page.module.frames(200); }},
      {"an answer hidden", [&] { hide("Canvas/SoruSistemi/B", false); }},
      {"a parent hidden", [&] { hide("Canvas/SoruSistemi", false); }},
      {"shown again", [&] { hide("Canvas/SoruSistemi", true), hide("Canvas/SoruSistemi/B", true); }},
      {"a label's words changed", [&] { relabel("Canvas/SoruSistemi/C/Label", "Goldfinger"); }},
      {"the same words again", [&] { relabel("Canvas/SoruSistemi/C/Label", "Goldfinger"); }, true},
      {"an object freed", [&] { engine.destroy(*engine.find("Canvas/SoruSistemi/D")), page.module.frames(1); }},
      {"the same scene afresh", [&] { page.run("load 3"), page.module.frames(1); }},
      {"another scene", [&] { page.run("load 5"), page.module.frames(1); }},
      {"back to a level, new objects", [&] { page.run("load 3"), page.module.frames(1); }},
      {"an answer by the rules", [&] { EXPECT_TRUE(page.module.tapPath("Canvas/SoruSistemi/B")), page.module.frames(90); }},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    const std::map<std::string, json> held = page.nodes;
    json c = page.look();
    everyStep.update(engine);
    EXPECT_EQ(c["focus"], everyStep.focusedPath());
    expectSameAsShown(page);
    for (auto& n : c["nodes"]) {
      auto before = held.find(n["path"].get<std::string>());
      EXPECT_TRUE(c["full"] || before == held.end() || before->second != n) << "listed unchanged: " << n["path"];
    }
    for (auto& p : c["removed"]) EXPECT_FALSE(page.nodes.count(p.get<std::string>())) << "removed yet shown: " << p;
    if (s.quiet) {
      EXPECT_TRUE(c["nodes"].empty()) << c["nodes"];
      EXPECT_TRUE(c["removed"].empty()) << c["removed"];
    }
  }
}

// A question left alone: its first quiet list is said once, then nothing is
// new until something changes; a changed focus, an advert or a sound is news.
TEST(WebModule, AQuietListIsSaidOnceThenNothingIsNew) {
  Page page;
  page.run("set level 1");
  page.run("load 3");
  page.module.frames(120);
  page.look();
  const std::string quiet = page.module.changes();
  ASSERT_FALSE(quiet.empty());
  EXPECT_TRUE(json::parse(quiet)["nodes"].empty());
  for (int i = 0; i < 3; ++i) {
    page.module.frames(1);
    EXPECT_EQ(page.module.changes(), "") << "frame " << i;
  }
  // The rewarded advert (loaded by now): listed in every look while it shows.
  ASSERT_TRUE(page.module.tapPath("Canvas/UstBar/AltinAl"));
  for (int i = 0; i < 3; ++i) {
    page.module.frames(1);
    const std::string text = page.module.changes();
    ASSERT_FALSE(text.empty()) << "frame " << i;
    EXPECT_FALSE(json::parse(text)["ad"].is_null());
  }
}

// The page sleeps for what wake() says and then runs those frames at once:
// each situation's wake is what the scene has timed, and every frame before
// it must leave the change list with nothing new, or the page would have
// slept through a change.
TEST(WebModule, WakeIsTheNextTimedThingAndTheFramesBeforeItChangeNothing) {
  const double forever = eng::Component::kForever;
  const struct {
    const char* what;
    std::map<std::string, std::string, std::less<>> store;
    std::function<void(Page&)> act;
    double wake;  // what wake() says then (within a frame or so)
  } cases[] = {
      {"the menu, its emblem pulsing", {{"dil", "2"}}, [](Page& p) { p.module.frames(30); }, forever},
      {"the mode choice, the emblem still pulsing", {{"dil", "2"}},
       [](Page& p) { p.module.tapPath("Canvas/Play"), p.module.frames(30); }, forever},
      {"the shop, its advert loading", {{"dil", "2"}}, [](Page& p) { p.run("load 6"), p.module.frames(1); }, 1.0},
      {"a question after too little gold for a joker", {{"dil", "2"}, {"altin", "0"}, {"level", "1"}},
       [](Page& p) {
         p.run("load 3"), p.module.frames(120);
         EXPECT_TRUE(p.module.tapPath("Canvas/SoruSistemi/Ele"));
       },
       2.0},
      {"a question left alone, the adverts loaded", {{"dil", "2"}, {"level", "1"}},
       [](Page& p) { p.run("load 3"), p.module.frames(120); }, forever},
      {"the survival clock", {{"dil", "2"}}, [](Page& p) { p.run("load 4"), p.module.frames(30); }, 0},
      {"an advert's countdown", {{"dil", "2"}},
       [](Page& p) { p.run("load 6"), p.module.frames(61), p.module.tapPath("Canvas/Izle"); }, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page page(c.store);
    c.act(page);
    page.look();
    page.look();  // a quiet list is said once
    const double wake = page.module.wake();
    if (c.wake == forever) EXPECT_EQ(wake, forever);
    else EXPECT_NEAR(wake, c.wake, 1.5 / 60);
    if (wake == 0) continue;
    const int quiet = wake == forever ? 600 : static_cast<int>(std::floor(wake * 60 - 1e-6));
    for (int i = 0; i < quiet; ++i) {
      page.module.frames(1);
      ASSERT_EQ(page.module.changes(), "") << "frame " << i << " of " << quiet;
    }
  }
}

// The emblem's pulse is the page's to play: its node is listed once with its
// keys and its authored rect and colour, not again as it pulses, and again
// when game time stops under an advert and goes on after it.
TEST(WebModule, TheEmblemsPulseIsListedOnceAsAMotionThePagePlays) {
  Page page;
  page.module.frames(1);
  page.look();
  ASSERT_TRUE(page.nodes.count("Animasyon"));
  const json emblem = page.nodes["Animasyon"];
  EXPECT_EQ(emblem["rect"], json::array({400.0, 300.0, 280.0, 280.0}));
  EXPECT_EQ(emblem["image"]["color"][3], 1.0);
  const json& motion = emblem["motion"];
  EXPECT_EQ(motion["times"], json::array({0.0, 1.6, 3.2}));
  EXPECT_EQ(motion["scale"], json::array({1.0, 1.07, 1.0}));
  EXPECT_EQ(motion["alpha"], json::array({0.8, 1.0, 0.8}));
  EXPECT_EQ(motion["x"], json::array());
  EXPECT_EQ(motion["duration"], 3.2);
  EXPECT_EQ(motion["loop"], true);
  EXPECT_EQ(motion["running"], true);
  // Its phase runs on (a cycle and more) without a listing.
  for (int i = 0; i < 250; ++i) {
    page.module.frames(1);
    const json c = page.look();
    for (auto& n : c["nodes"]) EXPECT_NE(n["path"], "Animasyon") << "frame " << i;
  }
  EXPECT_NEAR(page.module.host()->engine().find("Animasyon")->rect.w, 280 * 1.07, 280 * 0.07);  // the game's own pulse runs
  // An advert stops game time: the motion is listed held at its phase, then running again.
  eng::ads::Sdk& sdk = page.module.host()->ads();
  auto ad = sdk.createInterstitial("test");
  ad->load(eng::ads::AdRequest::Builder().build());
  page.module.frames(61);
  page.look();
  const float phase = page.module.host()->engine().find("Animasyon")->component<eng::Keyframes>()->time();
  ad->show();
  page.module.frames(1);
  json held = page.look();
  ASSERT_EQ(held["nodes"].size(), 1u);
  EXPECT_EQ(held["nodes"][0]["motion"]["running"], false);
  EXPECT_NEAR(held["nodes"][0]["motion"]["at"].get<double>(), phase, 1e-4);
  sdk.finishShowing(false);
  page.module.frames(1);
  json going = page.look();
  ASSERT_EQ(going["nodes"].size(), 1u);
  EXPECT_EQ(going["nodes"][0]["motion"]["running"], true);
  // Into the level choice the emblem goes, and its motion with it.
  page.module.tapPath("Canvas/Play");
  page.module.frames(1);
  page.module.tapPath("Canvas/Levels");
  page.module.frames(2);
  page.look();
  EXPECT_FALSE(page.nodes.count("Animasyon"));
}

// The page hands keys over by the characters they type: the shared answer
// keys tap the shown answer, Escape is the back key, and any other key is
// not the game's. Under an advert an answer key reaches nothing.
TEST(WebModule, KeysTapTheShownAnswerOrGoBackByTheSharedRule) {
  Page page;
  page.run("set level 1");
  page.run("load 3");
  page.module.frames(30);
  EXPECT_FALSE(page.module.key(U'x'));
  EXPECT_FALSE(page.module.key(U'5'));
  EXPECT_EQ(page.run("field SoruKontrol kacSoruSorduk"), "0\nok\n");
  EXPECT_TRUE(page.module.key(U'2'));  // B
  EXPECT_EQ(page.run("field SoruKontrol kacSoruSorduk"), "1\nok\n");
  // The rewarded advert: an answer key is kept from the game under it.
  page.module.frames(60);
  ASSERT_TRUE(page.module.tapPath("Canvas/UstBar/AltinAl"));
  ASSERT_FALSE(page.look()["ad"].is_null());
  EXPECT_TRUE(page.module.key(U'c'));
  EXPECT_FALSE(page.look()["ad"].is_null());
  // Escape closes it (a rewarded advert may close at once), and leaves the scene only when pressed again.
  EXPECT_TRUE(page.module.key(0x1B));
  page.module.frames(1);
  EXPECT_TRUE(page.look()["ad"].is_null());
  EXPECT_EQ(page.module.host()->engine().sceneIndex(), 3);
  EXPECT_TRUE(page.module.key(0x1B));
  page.module.frames(1);
  EXPECT_EQ(page.module.host()->engine().sceneIndex(), 2);
}

// What a screen reader hears of the back control and the advert's close
// button: their names in the stored language, not the arrow and the cross.
TEST(WebModule, TheBackControlAndTheAdvertsCloseButtonAreNamedInThePlayersLanguage) {
  const struct {
    const char* dil;
    const char* back;
    const char* close;
  } cases[] = {{"1", "Geri", "Kapat"}, {"2", "Back", "Close"}, {"3", "Atrás", "Cerrar"}, {"4", "Retour", "Fermer"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.dil);
    Page page(std::map<std::string, std::string, std::less<>>{{"dil", c.dil}});
    page.run("load 6");
    page.module.frames(61);
    page.look();
    ASSERT_TRUE(page.nodes.count("Canvas/Geri"));
    EXPECT_EQ(page.nodes["Canvas/Geri"]["button"]["label"], c.back);
    ASSERT_TRUE(page.module.tapPath("Canvas/Izle"));
    json ad = page.look()["ad"];
    ASSERT_FALSE(ad.is_null());
    EXPECT_EQ(ad["words"]["close"], c.close);
    EXPECT_EQ(ad["words"]["closeMark"], "×");
    EXPECT_EQ(ad["seconds"], 5);
  }
}

// The scenes say which texts a screen reader hears otherwise: the titles
// are headings, and a gold balance has its unit, in the stored language.
TEST(WebModule, TitlesAreHeadingsAndTheGoldIsSaidWithItsUnit) {
  const struct {
    const char* dil;
    const char* gold;
  } cases[] = {{"1", "100 altın"}, {"2", "100 gold"}, {"3", "100 de oro"}, {"4", "100 or"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.dil);
    Page page(std::map<std::string, std::string, std::less<>>{{"dil", c.dil}, {"altin", "100"}});
    page.module.frames(1);
    page.look();
    EXPECT_EQ(page.nodes["Canvas/Title"]["text"]["heading"], true);
    EXPECT_EQ(page.nodes["Canvas/Altin/Miktar"]["text"]["spoken"], c.gold);
    EXPECT_FALSE(page.nodes["Canvas/Play/Label"]["text"].contains("heading"));
    EXPECT_FALSE(page.nodes["Canvas/Play/Label"]["text"].contains("spoken"));
    page.run("set level 1");
    page.run("load 3");
    page.module.frames(30);
    page.look();
    EXPECT_EQ(page.nodes["Canvas/UstBar/Altin/Miktar"]["text"]["spoken"], c.gold);
  }
}

TEST(WebModule, SoundsAndAddressesReachThePage) {
  Page page;
  json first = page.look();
  ASSERT_EQ(first["sounds"].size(), 1u);  // the music, from the start
  EXPECT_EQ(first["sounds"][0]["loop"], true);
  EXPECT_EQ(first["volume"], 1);

  // The toggle shows the button that turns the sound off.
  EXPECT_TRUE(page.module.tapPath("Canvas/Sound/Volume"));
  json muted = page.look();
  EXPECT_EQ(muted["volume"], 0);
  EXPECT_TRUE(page.module.tapPath("Canvas/MoreGames"));
  json opened = page.look();
  ASSERT_EQ(opened["opened"].size(), 1u);
  EXPECT_EQ(opened["opened"][0], TRIVIA_MORE_GAMES_URL);
  EXPECT_TRUE(page.look()["opened"].empty());  // each once
  // The driver still sees the request as natively.
  EXPECT_EQ(page.run("platform"), std::string("opened ") + TRIVIA_MORE_GAMES_URL + "\nok\n");
}

TEST(WebModule, RewardedAdvertRunsOnThePagesFramesAndPaysOnlyWhenWatched) {
  Page page;
  page.run("load 6");
  page.module.frames(61);  // the advert loads in one second
  const int before = page.gold();

  // Closed early: no reward.
  EXPECT_TRUE(page.module.tapPath("Canvas/Izle"));
  json shown = page.look();
  ASSERT_FALSE(shown["ad"].is_null());
  EXPECT_EQ(shown["ad"]["kind"], "rewarded");
  EXPECT_EQ(shown["ad"]["closable"], true);
  EXPECT_EQ(shown["ad"]["words"]["tag"], "Ad");  // English, as stored
  page.module.frames(120);
  EXPECT_NEAR(page.look()["ad"]["remaining"].get<double>(), 3.0, 0.05);
  const auto& close = eng::ads::HouseAdvert::kCloseButton;
  EXPECT_TRUE(page.module.tap({close.x + close.w / 2, close.y + close.h / 2}));
  page.module.frames(1);
  EXPECT_TRUE(page.look()["ad"].is_null());
  EXPECT_EQ(page.gold(), before);

  // Watched to its end: it closes itself and pays once.
  page.module.frames(61);
  EXPECT_TRUE(page.module.tapPath("Canvas/Izle"));
  EXPECT_FALSE(page.look()["ad"].is_null());
  // A tap on the game under the advert is the advert's, and does nothing.
  EXPECT_TRUE(page.module.tapPath("Canvas/Menu"));
  EXPECT_EQ(page.module.host()->engine().sceneIndex(), 6);
  page.module.frames(5 * 60 + 2);
  EXPECT_TRUE(page.look()["ad"].is_null());
  EXPECT_EQ(page.gold(), before + 20);
  EXPECT_EQ(page.stored["altin"], std::to_string(before + 20));
}

TEST(WebModule, InterstitialClosesOnlyAfterItsLockByTapOrBackKey) {
  for (bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "back key" : "close button");
    Page page;
    page.module.frames(1);
    eng::ads::Sdk& sdk = page.module.host()->ads();
    auto ad = sdk.createInterstitial("test");
    ad->load(eng::ads::AdRequest::Builder().build());
    page.module.frames(61);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    const auto& close = eng::ads::HouseAdvert::kCloseButton;
    auto closeIt = [&] { return byBack ? page.module.back() : page.module.tap({close.x + 1, close.y + 1}); };
    page.module.frames(60);
    json locked = page.look();
    EXPECT_EQ(locked["ad"]["kind"], "interstitial");
    EXPECT_EQ(locked["ad"]["closable"], false);
    closeIt();
    EXPECT_EQ(sdk.showing(), ad.get()) << "closed before its lock ran out";
    page.module.frames(2 * 60 + 2);  // past 3 s, whatever the rounding of the frames' sum
    EXPECT_EQ(page.look()["ad"]["closable"], true);
    closeIt();
    EXPECT_EQ(sdk.showing(), nullptr);
    // The back key that closed the advert did not also leave the scene.
    EXPECT_EQ(page.module.host()->engine().sceneIndex(), 0);
  }
}

// The page's focus comes from the module's ring: a question starts at its
// first answer, an opened panel at its button, the next question at its first
// answer again; the player's own moves are the page's (Tab), so a look in
// which nothing moved names the same button.
TEST(WebModule, ChangesNameTheFocusedButtonByTheSharedRule) {
  Page page;
  EXPECT_EQ(page.look()["focus"], "Canvas/Play");
  page.run("set level 1");
  page.run("load 3");
  page.module.frames(30);
  json question = page.look();
  EXPECT_EQ(question["focus"], "Canvas/SoruSistemi/A");
  EXPECT_EQ(page.look()["focus"], "Canvas/SoruSistemi/A");
  ASSERT_TRUE(page.module.tapPath("Canvas/SoruSistemi/B"));
  std::string panel;
  for (int i = 0; i < 600 && panel.empty(); i += 10) {
    page.module.frames(10);
    const std::string f = page.look()["focus"];
    if (f.ends_with("Panel/Devam")) panel = f;
  }
  ASSERT_FALSE(panel.empty()) << "no panel's button took the focus";
  ASSERT_TRUE(page.nodes.count(panel)) << "the focused button is not shown";
  ASSERT_TRUE(page.module.tapPath(panel));
  page.module.frames(60);
  json next = page.look();
  EXPECT_FALSE(page.nodes.count(panel));
  EXPECT_EQ(next["focus"], "Canvas/SoruSistemi/A");
}

// The page looks about once a frame, or once for several: what the scenes
// mark to be said is in the list of the look that comes after it, once.
TEST(WebModule, ChangeListsSayWhatTheScenesMark) {
  Page page;
  page.run("load 4");
  page.look();
  std::vector<std::string> said;
  for (int look = 0; look < 11; ++look) {
    page.module.frames(look % 2 ? 90 : 30);  // a second and a half, then half a second
    const json list = page.look();
    for (const auto& t : list["say"]) said.push_back(t);
  }
  EXPECT_EQ(said, std::vector<std::string>{"Time left 50"});
}

// While the page's storage refuses writes, the change list carries the save
// notice in the player's language; the game goes on with its own values, and
// the first write that is taken again stores them all and clears the notice.
TEST(WebModule, RefusedWritesShowTheSaveNoticeUntilSavingWorksAgain) {
  Page page({{"dil", "2"}, {"altin", "100"}});
  EXPECT_EQ(page.look()["notice"], "");
  page.refusing = true;
  page.run("set altin 140");
  EXPECT_EQ(page.look()["notice"], eng::saveNoticeText(eng::Language::English));
  // French, chosen as a player chooses it: the notice follows at once.
  page.run("load 5");
  page.run("tap Canvas/Languages/FR");
  EXPECT_EQ(page.look()["notice"], eng::saveNoticeText(eng::Language::French));
  EXPECT_EQ(page.gold(), 140);
  EXPECT_EQ(page.stored["altin"], "100");
  page.refusing = false;
  page.run("set skor1 3");
  EXPECT_EQ(page.look()["notice"], "");
  EXPECT_EQ(page.stored["altin"], "140");
  EXPECT_EQ(page.stored["dil"], "4");
  EXPECT_EQ(page.stored["skor1"], "3");
}

TEST(WebModule, NothingRunsWhilePaused) {
  Page page;
  page.run("load 4");  // the survival clock
  page.module.frames(30);
  const double time = page.module.host()->engine().time();
  const std::string clock = page.run("field Survival zaman");
  page.module.pause(true);
  EXPECT_EQ(page.module.frames(600), 0);
  EXPECT_FALSE(page.module.tapPath("Canvas/SoruPanel/A"));
  EXPECT_FALSE(page.module.back());
  EXPECT_EQ(page.module.host()->engine().time(), time);
  EXPECT_EQ(page.run("field Survival zaman"), clock);
  page.module.pause(false);
  EXPECT_EQ(page.module.frames(6), 6);
  EXPECT_GT(page.module.host()->engine().time(), time);
}

TEST(WebModule, StartAndCommandsAnswerAsTheExportsSay) {
  Page page;
  std::string out;
  EXPECT_EQ(page.module.command("scene", out), web::Module::Ok);
  EXPECT_EQ(out, "0 Menü\nok\n");
  EXPECT_EQ(page.module.command("tap Canvas/Nowhere", out), web::Module::Error);
  EXPECT_EQ(out, "error: no shown object at \"Canvas/Nowhere\"\n");
  EXPECT_EQ(page.module.command("shot /tmp/x.png", out), web::Module::Error);
  EXPECT_EQ(page.module.command("quit", out), web::Module::Quit);
  EXPECT_EQ(out, "ok\n");
  std::string error;
  EXPECT_FALSE(page.module.start({}, error));
  EXPECT_EQ(error, "already started");
  EXPECT_FALSE(page.module.tapPath("Canvas/Nowhere"));
}

// The module's scenes were checked when it was built; the first is parsed at
// start, each other one at its first load.
std::vector<eng::SceneText> withBroken(const std::string& file) {
  auto scenes = shippedScenes();
  for (auto& s : scenes)
    if (s.file.ends_with("/" + file)) s.text = "{\"name\": \"Broken\", \"objects\": 3}";
  return scenes;
}

TEST(WebModule, BrokenFirstSceneStopsTheStartWithItsMessage) {
  web::Module module(withBroken("0_menu.json"), {[](std::string_view) { return std::nullopt; }, [](auto, auto) { return true; }});
  module.hostLog("store: a note from the host");
  std::string error;
  web::StartOptions o;
  o.logToStderr = false;
  EXPECT_FALSE(module.start(o, error));
  EXPECT_EQ(error, "content/scenes/0_menu.json: (scene): objects: expected a list of objects");
  EXPECT_FALSE(module.started());
  std::string out;
  EXPECT_EQ(module.command("scene", out), web::Module::Error);
  EXPECT_EQ(module.frames(10), 0);
  EXPECT_EQ(module.changes(), "{}");
}

// Only a build that skipped the check could hold one: the game stops at the
// scene's first load, with the loader's message, rather than play on without it.
TEST(WebModuleDeathTest, BrokenLaterSceneStopsTheGameAtItsFirstLoad) {
  web::Module module(withBroken("2_levels.json"), {[](std::string_view) { return std::nullopt; }, [](auto, auto) { return true; }});
  std::string error;
  web::StartOptions o;
  o.logToStderr = false;
  ASSERT_TRUE(module.start(o, error)) << error;
  std::string out;
  EXPECT_EQ(module.command("load 1", out), web::Module::Ok);
  EXPECT_DEATH(module.command("load 2", out), "content/scenes/2_levels.json: \\(scene\\): objects: expected a list of objects");
}

TEST(WebModule, HostLinesComeFirstInTheLog) {
  Page page;  // started: a line now goes straight in
  page.module.hostLog("store: saving works again");
  EXPECT_EQ(page.run("log"), "store: saving works again\nok\n");

  web::Module module(shippedScenes(), {[](std::string_view) { return std::nullopt; }, [](auto, auto) { return true; }});
  module.hostLog("store: progress.json is damaged (not JSON); moved it aside");
  std::string error;
  web::StartOptions o;
  o.logToStderr = false;
  ASSERT_TRUE(module.start(o, error)) << error;
  std::string out;
  module.command("log", out);
  EXPECT_TRUE(out.starts_with("store: progress.json is damaged (not JSON); moved it aside\n")) << out;
}

}  // namespace

// The page's one-tab panel speaks each language; a tag that names none of
// the game's (none told yet, a page's mistake) speaks English, as every
// front end does.
TEST(ModuleTest, PageWordsInEachLanguageAndEnglishForAnyOtherTag) {
  const std::map<std::string, std::string> playHere{{"tr", "Burada oyna"}, {"en", "Play here"}, {"es", "Jugar aquí"},
                                                    {"fr", "Jouer ici"},   {"", "Play here"},   {"de", "Play here"}};
  for (const auto& [dil, button] : playHere) {
    const json words = json::parse(web::Module::pageWords(dil));
    EXPECT_EQ(words.at("playHere"), button) << dil;
    for (const char* key : {"openElsewhere", "takenElsewhere", "turnUpright"})
      EXPECT_FALSE(words.at(key).get<std::string>().empty()) << dil << " " << key;
  }
  EXPECT_EQ(json::parse(web::Module::pageWords("tr")).at("openElsewhere"), "Oyun başka bir sekmede açık.");
}
