// Playing through the terminal's controls, without a terminal: the real game
// headless, keys and clicks in, the composed screen read back.

#if TRIVIA_HAVE_TERMINAL

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "frontends/text/Session.h"
#include "frontends/text/TextFit.h"
#include "tests/support/Snippet.h"
#include "tests/support/TestGame.h"

namespace terminal {
namespace {

// Gives a Session keys, clicks and sizes, steps it in sixtieths of a second, and checks the
// screen's text together with the engine's scene, store and adverts. Input goes in before a frame
// and its effect is read after; a new scene gets one frame more before its focus is read. Stored
// values such as the language are written before the game starts or the scene that needs them
// loads. Advert loads and countdowns run on frame time, so frame counts stand for seconds. The
// last two tests use less than the full game: a small scene for the answer keys and a bare button
// list for nextFocus.
constexpr double kFrame = 1.0 / 60.0;

// Nothing runs until begin, which leaves a test room to write stored values first.
class Play : public ::testing::Test {
 protected:
  // With no language stored the game opens on the language choice, scene 5; with one it opens on
  // the menu, scene 0.
  void begin(int cols = 60, int rows = 40) {
    g.start();
    s.resize(cols, rows);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) s.frame(kFrame);
  }
  // The frame after the key lets the game act on it and composes the screen again, so a test can
  // check right after the call.
  void press(Key key, char32_t letter = 0) {
    s.press({key, letter});
    s.frame(kFrame);
  }
  bool shows(const std::string& text) { return s.screen().text().find(text) != std::string::npos; }
  // Looks among the buttons that can be reached, so a covered or hidden one throws and fails the
  // test. The result belongs to the composed frame: callers copy its cells before they step on.
  const ButtonSpot& spot(const std::string& path) {
    for (auto& b : s.composed().buttons)
      if (b.path == path) return b;
    throw std::runtime_error("no reachable button " + path);
  }

  // Declared before the Session, which works on this game's engine: members are built in this
  // order and destroyed in reverse, so the engine outlives its user.
  TestGame g;
  Session s{g.engine()};
};

TEST_F(Play, AFreshPlayerPicksEnglishWithTheKeysAndGetsTheMenu) {
  begin();
  ASSERT_EQ(g.engine().sceneIndex(), 5);
  for (const char* name : {"Türkçe", "English", "Español", "Français"}) EXPECT_TRUE(shows(name)) << name;
  EXPECT_EQ(s.focus(), "Canvas/Languages/TR");
  // One Tab goes from Turkish to English, and Enter stores that choice as language 2.
  press(Key::Tab);
  EXPECT_EQ(s.focus(), "Canvas/Languages/EN");
  press(Key::Enter);
  frames(1);
  EXPECT_EQ(g.store().read("dil"), 2);
  EXPECT_EQ(g.engine().sceneIndex(), 0);
  EXPECT_TRUE(shows("Agent Trivia"));
  // A new scene starts with the focus on its first button.
  EXPECT_EQ(s.focus(), "Canvas/Play");
}

TEST_F(Play, TheFocusStartsOverInEachNewScene) {
  g.store().write("dil", 2);
  begin();
  g.load(2);
  frames(1);
  // Both the level selection and the mode choice have a "Canvas/Back".
  for (int i = 0; i < 10 && s.focus() != "Canvas/Back"; ++i) press(Key::Tab);
  ASSERT_EQ(s.focus(), "Canvas/Back");
  press(Key::Enter);
  frames(1);
  ASSERT_EQ(g.engine().sceneIndex(), 1);
  // A focus carried over by its path would still find a Canvas/Back in this scene, so landing on
  // the first button shows that it was reset.
  EXPECT_EQ(s.focus(), "Canvas/Levels");
}

// Enter alone plays a level: the focus starts on the first answer, goes to
// the panel's button when it opens and back to the first answer, and never
// sits on "+20 gold", so Enter never starts an advert.
TEST_F(Play, EnterAlonePlaysALevelAndNeverLandsOnTheAdvert) {
  g.store().write("dil", 2);
  g.store().write("level", 1);
  // More columns than the fixture's usual 60, but fewer rows.
  begin(80, 30);
  g.load(3);
  frames(1);
  // Each round ends with the Enter that leaves the result panel, so the check at the top also
  // proves that the focus came back from it.
  for (int soru = 0; soru < 5; ++soru) {
    ASSERT_EQ(s.focus(), "Canvas/SoruSistemi/A") << "question " << soru;
    press(Key::Enter);
    // An advert on screen takes the keys and covers the game, so one that comes up after an answer
    // is ended here, without a reward.
    if (g.ads().showing()) g.ads().finishShowing(false);
    // Just over half a second, by which time the result panel is open.
    frames(31);
    // A may be right or wrong for the question that came up; either panel will do, and the focus
    // must be on the Devam button of the one that opened.
    const bool dogru = g.shown("Canvas/DogruPanel");
    ASSERT_TRUE(dogru || g.shown("Canvas/YanlisPanel")) << "question " << soru;
    EXPECT_EQ(s.focus(), dogru ? "Canvas/DogruPanel/Devam" : "Canvas/YanlisPanel/Devam");
    press(Key::Enter);
  }
}

TEST_F(Play, AnAddressTheGameOpensIsShownForAWhile) {
  g.store().write("dil", 2);
  begin();
  // At most ten Tabs: if the button cannot be reached the check below fails, where an open loop
  // would hang.
  for (int i = 0; i < 10 && s.focus() != "Canvas/MoreGames"; ++i) press(Key::Tab);
  ASSERT_EQ(s.focus(), "Canvas/MoreGames");
  press(Key::Enter);
  frames(1);
  EXPECT_TRUE(shows("Open in a browser:"));
  EXPECT_TRUE(shows("https://"));
  // The notice is already on screen, so another kNoticeSeconds of frames outlasts it.
  frames(static_cast<int>(kNoticeSeconds * 60));
  EXPECT_FALSE(shows("Open in a browser"));
}

// The terminal's own notices speak the player's language too.
TEST(TerminalWords, TheSizeNoticeAndTheAddressNoticeAreInTheChosenLanguage) {
  struct Case {
    int dil;
    const char* size;
    const char* address;
  };
  const Case cases[] = {{1, "en az 40 × 24 hücre olmalı", "Tarayıcıda aç:"},
                        {2, "of at least 40 × 24 cells", "Open in a browser:"},
                        {3, "de al menos 40 × 24 celdas", "Ábrelo en un navegador:"},
                        {4, "d'au moins 40 × 24 cellules", "Ouvre-le dans un navigateur :"}};
  for (const Case& c : cases) {
    // A new game for each language, as the stored choice has to be there before the start.
    TestGame g;
    g.store().write("dil", c.dil);
    g.start();
    Session s{g.engine()};
    // One column too few, with rows enough, brings up the size notice; the resize below lets the
    // game run again so the menu can be used.
    s.resize(kMinCols - 1, kMinRows);
    s.frame(kFrame);
    EXPECT_NE(s.screen().text().find(c.size), std::string::npos) << "language " << c.dil << "\n" << s.screen().text();
    s.resize(80, 30);
    s.frame(kFrame);
    for (int i = 0; i < 10 && s.focus() != "Canvas/MoreGames"; ++i) {
      s.press({Key::Tab});
      s.frame(kFrame);
    }
    s.press({Key::Enter});
    s.frame(kFrame);
    // The first frame handles the tap that opens the address, and the second gives the notice time
    // to show.
    s.frame(kFrame);
    EXPECT_NE(s.screen().text().find(c.address), std::string::npos) << "language " << c.dil;
  }
}

// At the smallest size the level selection keeps each best score inside its
// box, shows the lock on every locked level, and the menu's pulsing emblem
// never covers its title.
TEST_F(Play, LocksScoresAndTheEmblemKeepTheirPlaceAt40x24) {
  g.store().write("dil", 2);
  // Two levels are open, so one lock is expected. Level 1 has a stored best of 12; level 2 has
  // none and must show 0.
  g.store().write("acikLeveller", 2);
  g.store().write("skor1", 12);
  begin(kMinCols, kMinRows);
  // 200 frames are more than three seconds, so the title is checked with the emblem at many sizes
  // and not only at the first.
  for (int i = 0; i < 200; ++i) {
    s.frame(kFrame);
    ASSERT_TRUE(shows("Agent Trivia")) << "frame " << i << "\n" << s.screen().text();
  }
  g.load(2);
  frames(1);
  int locks = 0;
  const std::string text = s.screen().text();
  // Going on one byte after a find cannot count the same lock twice: the later bytes of a UTF-8
  // character never look like its first.
  for (std::size_t at = text.find("🔒"); at != std::string::npos; at = text.find("🔒", at + 1)) ++locks;
  EXPECT_EQ(locks, 1) << "level 3 is the one locked level\n" << text;
  for (const char* level : {"Canvas/Levels/Level1", "Canvas/Levels/Level2"}) {
    const CellRect box = spot(level).cells;
    const std::string score = level == std::string("Canvas/Levels/Level1") ? "(12/15)" : "(0/15)";
    bool inside = false;
    // Skips the first and last row, which are the box's frame: a score written over the border
    // does not count as inside.
    for (int r = box.row + 1; r < box.row + box.rows - 1; ++r) {
      std::string line;
      // Built from cells and not cut out of the screen's text, where frame characters and accents
      // take several bytes and a byte offset is no column.
      for (int c = box.col; c < box.col + box.cols; ++c) line += encodeUtf8(std::u32string(1, s.screen().at(c, r).ch));
      inside = inside || line.find(score) != std::string::npos;
    }
    EXPECT_TRUE(inside) << level << ": " << score << " is not inside its box\n" << text;
  }
  g.store().write("acikLeveller", 1);
  // Loaded again after the store changed, so that the selection is built from the new count of
  // open levels.
  g.load(2);
  frames(1);
  locks = 0;
  const std::string fresh = s.screen().text();
  for (std::size_t at = fresh.find("🔒"); at != std::string::npos; at = fresh.find("🔒", at + 1)) ++locks;
  EXPECT_EQ(locks, 2) << "levels 2 and 3 are locked\n" << fresh;
}

TEST_F(Play, TheBackKeyLeavesTheScene) {
  g.store().write("dil", 2);
  begin();
  g.load(1);
  frames(1);
  press(Key::Back);
  EXPECT_EQ(g.engine().sceneIndex(), 0);
}

TEST_F(Play, AClickOnAnyCellOfAButtonPressesIt) {
  g.store().write("dil", 2);
  begin();
  // A copy of the cells: it stays usable while the frames below compose again, and the menu puts
  // the button in the same place after each load.
  const CellRect play = spot("Canvas/Play").cells;
  ASSERT_FALSE(play.empty());
  // Goes over the whole box, frame and blanks included, not just the caption.
  for (int r = play.row; r < play.row + play.rows; ++r)
    for (int c = play.col; c < play.col + play.cols; ++c) {
      s.click(c, r);
      s.frame(kFrame);
      ASSERT_EQ(g.engine().sceneIndex(), 1) << "a click at " << c << "," << r;
      // The click has left the menu, so the menu is loaded again before the next cell is tried.
      g.load(0);
      frames(1);
    }
  // The letterbox' margin is no part of the game.
  s.click(0, play.row);
  // On 60 columns the canvas starts at column 7, so column 0 is margin; two frames give a
  // misdirected tap the time to change the scene.
  frames(2);
  EXPECT_EQ(g.engine().sceneIndex(), 0);
}

TEST_F(Play, BelowTheSmallestSizeTheGameStandsStillAndSaysSo) {
  g.store().write("dil", 2);
  begin();
  s.resize(kMinCols - 1, kMinRows);
  // Taken after the resize but before any frame, so the three that follow would show up in the
  // count if the engine ran.
  const auto before = g.engine().frameCount();
  frames(3);
  EXPECT_EQ(g.engine().frameCount(), before);
  EXPECT_TRUE(shows("of at least 40 × 24 cells"));
  s.resize(kMinCols, kMinRows);
  frames(1);
  // One frame, not four: the frames that passed while the terminal was too small are not made up
  // for.
  EXPECT_EQ(g.engine().frameCount(), before + 1);
  EXPECT_TRUE(shows("Agent Trivia"));
}

TEST_F(Play, EverySceneHasReachableButtonsAtEverySize) {
  g.store().write("dil", 2);
  // All three levels are open, so the level selection has no locked one.
  g.store().write("acikLeveller", 3);
  begin();
  const std::pair<int, int> sizes[] = {{40, 24}, {41, 25}, {60, 40}, {80, 24}, {200, 60}, {45, 100}};
  for (int scene = 0; scene < g.engine().sceneCount(); ++scene) {
    g.load(scene);
    for (auto [cols, rows] : sizes) {
      s.resize(cols, rows);
      frames(1);
      const Composed& c = s.composed();
      EXPECT_FALSE(c.buttons.empty()) << "scene " << scene << " at " << cols << "x" << rows;
      EXPECT_FALSE(s.focus().empty()) << "scene " << scene << " at " << cols << "x" << rows;
      // Clipping to the screen must leave the cells as they are: if any part hung over an edge the
      // two would differ.
      for (auto& b : c.buttons)
        EXPECT_EQ(b.cells.intersect(c.screen.bounds()), b.cells) << b.path << " at " << cols << "x" << rows;
      // Tab goes round every one of them.
      std::set<std::string> seen;
      // As many Tabs as there are buttons, noting the focus before each. A button skipped or
      // visited twice makes the set smaller than the list. No frame is needed in between, since
      // the focus moves with the key itself.
      for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        seen.insert(s.focus());
        s.press({Key::Tab});
      }
      EXPECT_EQ(seen.size(), c.buttons.size()) << "scene " << scene << " at " << cols << "x" << rows;
    }
  }
}

// Adverts, put on screen the way the game's placements do.
class Advert : public Play {
 protected:
  // Stores English before the start, so the adverts speak it and the menu lies beneath them.
  void SetUp() override {
    g.store().write("dil", 2);
    begin();
  }
  // Takes interstitial and rewarded adverts alike. The caller keeps the advert and registers its
  // reward callback before calling; on return the advert has been on screen for one frame.
  template <class AdT>
  void showLoaded(const std::shared_ptr<AdT>& ad) {
    ad->load(eng::ads::AdRequest::Builder().build());
    // 70 frames are about 1.17 s, a little more than the load needs.
    frames(70);  // a load takes a second of game time
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    frames(1);
    ASSERT_TRUE(g.ads().showing());
  }
};

TEST_F(Advert, AnInterstitialClosesOnlyAfterThreeSeconds) {
  auto ad = g.ads().createInterstitial("test-interstitial");
  showLoaded(ad);
  EXPECT_TRUE(shows("ADVERTISEMENT"));
  EXPECT_TRUE(shows("You can close this in 3 s"));
  EXPECT_FALSE(shows("Agent Trivia"));
  // With the frames of the keys and the click below, the advert has run about 164, or 2.7 s, when
  // it is checked: Enter, Back and the mouse all come too early.
  frames(160);  // 2.7 s
  press(Key::Enter);
  press(Key::Back);
  s.click(s.screen().cols() - 4, 2);
  frames(1);
  EXPECT_TRUE(g.ads().showing());
  // About 184 frames in all, 3.07 s: the same Enter that did nothing before now closes it.
  frames(20);  // past 3 s
  EXPECT_TRUE(shows("Press Enter to close"));
  press(Key::Enter);
  EXPECT_FALSE(g.ads().showing());
  EXPECT_TRUE(shows("Agent Trivia"));
}

TEST_F(Advert, TheCloseBoxClosesItWithTheMouse) {
  auto ad = g.ads().createInterstitial("test-interstitial");
  showLoaded(ad);
  EXPECT_TRUE(s.composed().adClose.empty());
  // With the frame from showLoaded that makes 186, or 3.1 s, so the close box has appeared.
  frames(185);
  const CellRect box = s.composed().adClose;
  ASSERT_FALSE(box.empty());
  // The leftmost column of the box, on the row of its words: the whole box takes clicks, not only
  // the letters. The advert goes at once, without another frame.
  s.click(box.col, box.row + 1);
  EXPECT_FALSE(g.ads().showing());
}

TEST_F(Advert, KeysUnderAnAdvertDoNotReachTheGame) {
  // Scene 1 is chosen because the back key would leave it for scene 0, so a key that got through
  // would show in the scene index.
  g.load(1);
  frames(1);
  auto ad = g.ads().createInterstitial("test-interstitial");
  showLoaded(ad);
  press(Key::Back);  // too early to close it, and no back key for the game
  press(Key::Letter, U'a');
  frames(5);
  EXPECT_TRUE(g.ads().showing());
  EXPECT_EQ(g.engine().sceneIndex(), 1);
}

TEST_F(Advert, ARewardedAdvertEarnsWhenItsFiveSecondsHaveRun) {
  // Atomic because the reward callback may run on another thread; waitForNotifications comes
  // before each read so that the count is settled.
  std::atomic<int> rewards{0};
  auto ad = g.ads().createRewarded("test-rewarded");
  ad->onUserEarnedReward([&](eng::ads::Ad&, const eng::ads::Reward&) { ++rewards; });
  showLoaded(ad);
  EXPECT_TRUE(shows("Reward in 5 s"));
  frames(285);  // 4.75 s
  g.ads().waitForNotifications();
  EXPECT_TRUE(g.ads().showing());
  EXPECT_EQ(rewards, 0);
  // Brings the total to about 306 frames, 5.1 s. The advert then ends by itself: no key is pressed
  // here.
  frames(20);
  g.ads().waitForNotifications();
  EXPECT_FALSE(g.ads().showing());
  EXPECT_EQ(rewards, 1);
}

TEST_F(Advert, ARewardedAdvertClosedEarlyEarnsNothing) {
  std::atomic<int> rewards{0};
  auto ad = g.ads().createRewarded("test-rewarded");
  ad->onUserEarnedReward([&](eng::ads::Ad&, const eng::ads::Reward&) { ++rewards; });
  showLoaded(ad);
  // About one second in, long before the reward is due.
  frames(60);
  press(Key::Back);
  g.ads().waitForNotifications();
  EXPECT_FALSE(g.ads().showing());
  // More than six seconds, so a countdown still running after the close would have paid out by
  // now.
  frames(400);
  g.ads().waitForNotifications();
  EXPECT_EQ(rewards, 0);
}

// The market's advert, watched as a player watches it, speaks the player's
// language: its own words, as the window draws them, and the terminal's
// words for its keys; nothing of it stays in English.
TEST(TerminalAdvert, SpeaksThePlayersLanguage) {
  struct Case {
    int dil;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {1, {"REKLAM", "Mağazada ücretsiz", "Ödüle 5 sn kaldı", "Esc ödülsüz kapatır", "Geç ×"}},
      {3, {"ANUNCIO", "Gratis en la tienda", "Premio en 5 s", "Esc lo cierra sin el premio", "Saltar ×"}},
      {4, {"PUBLICITÉ", "Gratuit sur le store", "Récompense dans 5 s", "Échap le ferme sans la récompense", "Passer ×"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dil " + std::to_string(c.dil));
    // Game and Session are made anew for each language, with the choice stored before the start.
    TestGame g;
    g.store().write("dil", c.dil);
    g.start();
    Session s{g.engine()};
    s.resize(60, 40);
    g.load(6);
    for (int i = 0; i < 70; ++i) s.frame(kFrame);  // the market's advert loads in a second
    const CellRect watch = [&] {
      for (auto& b : s.composed().buttons)
        if (b.path == "Canvas/Izle") return b.cells;
      // Empty cells when the button cannot be reached, which the check below turns into a failure
      // before anything is clicked.
      return CellRect{};
    }();
    ASSERT_FALSE(watch.empty());
    s.click(watch.col + watch.cols / 2, watch.row + watch.rows / 2);
    // One frame for the tap to start the advert and one more to compose it.
    s.frame(kFrame);
    s.frame(kFrame);
    ASSERT_TRUE(g.ads().showing());
    const std::string screen = s.screen().text();
    for (const std::string& words : c.says) EXPECT_NE(screen.find(words), std::string::npos) << words << "\n" << screen;
    // English is not in the table because its words are the ones looked for here: one left
    // untranslated would be found on the screen.
    for (const char* english : {"ADVERTISEMENT", "Reward", "Skip", "Esc closes"})
      EXPECT_EQ(screen.find(english), std::string::npos) << english;
  }
}

// The answer keys, over a scene shaped for them: buttons named "A".."D" that
// store their letter's number under "level", and a hidden "A" drawn later.
const char* kAnswers = R"({"name": "Answers", "objects": [
  {"name": "Canvas", "rect": [0, 0, 1080, 1920], "children": [
    {"name": "Click", "sound": {"clip": "sounds/click.wav"}},
    {"name": "Nav", "components": [{"type": "MenüKontrol", "_ses": "Canvas/Click"}]},
    {"name": "Answers", "rect": [0, 400, 1080, 1400], "children": [
      {"name": "A", "rect": [100, 0, 880, 200], "button": {"onClick": [
        {"target": "Canvas/Nav", "component": "MenüKontrol", "method": "LevelYukle", "arg": 1}]}},
      {"name": "B", "rect": [100, 300, 880, 200], "button": {"onClick": [
        {"target": "Canvas/Nav", "component": "MenüKontrol", "method": "LevelYukle", "arg": 2}]}},
      {"name": "C", "rect": [100, 600, 880, 200], "button": {"onClick": [
        {"target": "Canvas/Nav", "component": "MenüKontrol", "method": "LevelYukle", "arg": 3}]}},
      {"name": "D", "rect": [100, 900, 880, 200], "button": {"onClick": [
        {"target": "Canvas/Nav", "component": "MenüKontrol", "method": "LevelYukle", "arg": 4}]}}]},
    {"name": "Old", "shown": false, "rect": [0, 400, 1080, 300], "children": [
      {"name": "A", "rect": [0, 0, 1080, 300], "button": {"onClick": [
        {"target": "Canvas/Nav", "component": "MenüKontrol", "method": "LevelYukle", "arg": 9}]}}]}
  ]}]})";

TEST(AnswerKeys, LettersAndDigitsTapTheShownAnswerButtons) {
  SnippetGame g({kAnswers});
  g.store.write("dil", 1);
  g.engine->start();
  Session s(*g.engine);
  s.resize(60, 40);
  s.frame(kFrame);
  struct Case {
    char32_t key;
    int level;  // what "level" holds afterwards
  };
  // The rows depend on their order, as "level" keeps its value from one to the next: b stores 2,
  // and x, e, 5 and 0 must leave that 2 alone. A result of 9 would mean that the hidden A had been
  // tapped.
  const Case cases[] = {{U'c', 3}, {U'2', 2}, {U'A', 1}, {U'4', 4}, {U'D', 4}, {U'b', 2},
                        {U'x', 2}, {U'e', 2}, {U'5', 2}, {U'0', 2}, {U'a', 1}};
  for (const auto& c : cases) {
    s.press({Key::Letter, c.key});
    s.frame(kFrame);
    // Cast so that the message shows the key as a letter; these keys are all ASCII.
    EXPECT_EQ(g.store.read("level"), c.level) << "after the key " << static_cast<char>(c.key);
  }
}

TEST(NextFocus, TabGoesRoundAndArrowsGoToTheNearestThatWay) {
  // Two rows of two, and one wide button below them.
  auto at = [](float x, float y) { return ButtonSpot{"", {x - 100, y - 50, 200, 100}, {}}; };
  // The helper takes a centre and makes a box of 200 by 100 around it. Indexes run left to right
  // and top to bottom, 0 to 4.
  const std::vector<ButtonSpot> b = {at(300, 500), at(780, 500), at(300, 900), at(780, 900), at(540, 1500)};
  struct Case {
    int from;
    Key key;
    int to;
  };
  // With nothing that way the focus stays: up from 0 gives 0. Up from 4, buttons 2 and 3 are
  // equally near, 240 to either side, and the earlier one wins. Tab and BackTab wrap at the ends.
  // A start outside the list, -1 or 7, goes to the first button.
  const Case cases[] = {
      {0, Key::Down, 2},  {0, Key::Right, 1}, {0, Key::Up, 0},       {0, Key::Left, 0},
      {3, Key::Up, 1},    {3, Key::Left, 2},  {2, Key::Down, 4},     {3, Key::Down, 4},
      {4, Key::Up, 2},    {1, Key::Down, 3},  {0, Key::Tab, 1},      {4, Key::Tab, 0},
      {0, Key::BackTab, 4}, {-1, Key::Down, 0}, {7, Key::Tab, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nextFocus(b, c.from, c.key), c.to) << c.from << " key " << static_cast<int>(c.key);
  // With no buttons there is nothing to focus, and -1 says so.
  EXPECT_EQ(nextFocus({}, -1, Key::Tab), -1);
}

}  // namespace
}  // namespace terminal

#endif
