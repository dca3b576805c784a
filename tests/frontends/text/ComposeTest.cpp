// Composing a frame: objects in drawing order on a 60 x 40 grid (24 canvas
// units a column, 48 a row, the canvas from column 7), buttons as boxes with
// their caption, panels over what they cover, the focus, the advert.

#if TRIVIA_HAVE_TERMINAL

#include <gtest/gtest.h>

#include <string>

#include "frontends/text/Compose.h"
#include "tests/support/Snippet.h"

namespace terminal {
namespace {

using eng::ads::AdKind;
using eng::ads::HouseAdvert;

// Composes this one scene into a Composed and checks the result cell by cell. The fixture starts
// the scene, draw composes it with a wanted focus and perhaps an advert, and the tests read the
// rows, colours, attributes, focus and button list from the shared `out`, which the next draw
// fills again. The rects here fall on whole cells, so expected columns can be counted without
// rounding. A child's rect is relative to its parent: OnPanel's 48 inside Panel's 912 makes 960,
// row 20, exactly where Covered lies.
const char* kScene = R"({"name": "Layers", "objects": [
  {"name": "Canvas", "rect": [0, 0, 1080, 1920], "image": {"color": [0.05, 0.06, 0.08, 1]}, "children": [
    {"name": "Title", "rect": [0, 96, 1080, 96], "text": {"text": "Dil seçin — Türkçe"}},
    {"name": "Go", "rect": [240, 480, 480, 144], "image": {"color": [0.18, 0.2, 0.26, 1], "asset": "buton"},
     "button": {}, "children": [{"name": "Label", "rect": [0, 0, 480, 144], "text": {"text": "Español"}}]},
    {"name": "Low", "rect": [240, 720, 480, 96], "button": {},
     "children": [{"name": "Label", "rect": [0, 0, 480, 96], "text": {"text": "Quit"}}]},
    {"name": "Shut", "rect": [744, 720, 240, 96], "button": {"interactable": false}, "text": {"text": "Shut"}},
    {"name": "Covered", "rect": [240, 960, 480, 144], "button": {},
     "children": [{"name": "Label", "rect": [0, 0, 480, 144], "text": {"text": "Hidden behind"}}]},
    {"name": "Gone", "shown": false, "rect": [240, 1200, 480, 144], "button": {}, "text": {"text": "Never"}},
    {"name": "Panel", "rect": [0, 912, 1080, 240], "image": {"color": [0.11, 0.12, 0.16, 1]}, "children": [
      {"name": "OnPanel", "rect": [240, 48, 480, 144], "button": {}, "text": {"text": "Over"}}]},
    {"name": "Left", "rect": [0, 1440, 1080, 48], "text": {"text": "Gauche", "align": "left"}},
    {"name": "Right", "rect": [0, 1488, 1080, 48], "text": {"text": "Droite", "align": "right"}},
    {"name": "Wrapped", "rect": [240, 1680, 480, 144], "text": {"text": "Which actor played James Bond in Dr. No"}},
    {"name": "Glass", "rect": [0, 1824, 1080, 96], "image": {"color": [1, 0, 0, 0.5]}}
  ]}]})";

class Compose : public ::testing::Test {
 protected:
  Compose() : g({kScene}) { g.engine->start(); }

  // The reference is to the fixture's own `out`, so a second draw changes what the first one
  // returned.
  const Composed& draw(const std::string& focus = "", std::optional<HouseAdvert::View> ad = std::nullopt) {
    compose(*g.engine, CellMap(60, 40), DrawRequest{focus, ad, "", true}, out);
    return out;
  }
  // The expected rows below stop at the last thing drawn: a line comes back without the blanks to
  // its right.
  std::string row(int r) { return out.screen.line(r); }
  static std::string pad(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
  // A frame character takes several bytes in UTF-8, so the count-and-char constructor that pad
  // uses for spaces cannot repeat it.
  static std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }

  SnippetGame g;
  Composed out;
};

TEST_F(Compose, TextsSitCentredInTheirRectsWithEveryLetterIntact) {
  // The focus is put on a button whose rows this test does not read, so its marks cannot disturb
  // the texts.
  draw("Canvas/Low");
  // 18 letters centred in the 45 columns from column 7.
  EXPECT_EQ(row(2), pad(20) + "Dil seçin — Türkçe");
  EXPECT_EQ(row(30), pad(7) + "Gauche");
  // The canvas ends before column 52 (7 + 45), and the six letters end there with it.
  EXPECT_EQ(row(31), pad(52 - 6) + "Droite");
  // 20 columns and 3 rows at column 17: two lines, centred top to bottom.
  EXPECT_EQ(row(35), pad(18) + "Which actor played");
  // This line has exactly 20 letters and fills the rect from its first column; the 18 of the line
  // above leave one blank on either side.
  EXPECT_EQ(row(36), pad(17) + "James Bond in Dr. No");
}

TEST_F(Compose, AButtonIsAFramedBoxWithItsFirstChildsTextAsCaption) {
  draw("Canvas/Low");
  EXPECT_EQ(row(10), pad(17) + "┌" + repeat("─", 18) + "┐");
  // 18 columns inside the frame less 7 letters leave 11: the odd blank goes to the right, 5 before
  // and 6 after.
  EXPECT_EQ(row(11), pad(17) + "│" + pad(5) + "Español" + pad(6) + "│");
  EXPECT_EQ(row(12), pad(17) + "└" + repeat("─", 18) + "┘");
  // The box is painted in the button's image colour.
  EXPECT_EQ(out.screen.at(20, 11).bg, (eng::Color{0.18f, 0.2f, 0.26f, 1}));
}

TEST_F(Compose, AButtonTooLowForABoxShowsInBrackets) {
  // Focus on Go, since a focused low button would show another mark in place of its bracket.
  draw("Canvas/Go");
  // 96 canvas units are two rows, too few for a frame around a caption. Shut starts at 744 / 24 =
  // 31 columns into the canvas, column 38, one blank after Low's last column, 36.
  EXPECT_EQ(row(15), pad(17) + "[" + pad(7) + "Quit" + pad(7) + "]" + pad(1) + "[  Shut  ]");
  EXPECT_EQ(row(16), pad(17) + "[" + pad(18) + "]" + pad(1) + "[" + pad(8) + "]");
  // A button that cannot be pressed is drawn dim.
  EXPECT_TRUE(out.screen.at(41, 15).attrs & kDim);
  // Both cells hold a caption letter: 41 is the S of Shut, 27 the i of Quit.
  EXPECT_FALSE(out.screen.at(27, 15).attrs & kDim);
}

TEST_F(Compose, PanelsCoverWhatIsBeneathAndOnlyButtonsThatShowCanBeReached) {
  draw();
  const std::string all = out.screen.text();
  EXPECT_EQ(all.find("Hidden behind"), std::string::npos);
  EXPECT_EQ(all.find("Never"), std::string::npos);
  EXPECT_NE(all.find("Over"), std::string::npos);
  std::vector<std::string> paths;
  for (auto& b : out.buttons) paths.push_back(b.path);
  // Not the covered one, the hidden one, nor the one that cannot be pressed.
  EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/Go", "Canvas/Low", "Canvas/Panel/OnPanel"}));
  // Half-clear glass lets half the ground through.
  const eng::Color glass = out.screen.at(10, 38).bg;
  // Red 1 at half alpha over the canvas' 0.05 gives 0.525; green has only the ground's half, 0.03.
  EXPECT_NEAR(glass.r, 0.5f + 0.5f * 0.05f, 1e-4);
  EXPECT_NEAR(glass.g, 0.5f * 0.06f, 1e-4);
}

TEST_F(Compose, TheFocusStaysWhereAskedElseTheFirstButtonTakesIt) {
  draw("Canvas/Low");
  EXPECT_EQ(out.focus, "Canvas/Low");
  // substr counts bytes: 17 blanks and the two bytes of the focus mark make 19.
  EXPECT_EQ(row(15).substr(0, 19), pad(17) + "»");
  EXPECT_TRUE(out.screen.at(25, 15).attrs & kReverse);  // the caption's letters

  // Nothing asked for, hidden, covered, not pressable and not in the scene at all: each falls back
  // to the first button that can be reached.
  for (const char* unreachable : {"", "Canvas/Gone", "Canvas/Covered", "Canvas/Shut", "Canvas/Nowhere"}) {
    draw(unreachable);
    EXPECT_EQ(out.focus, "Canvas/Go") << unreachable;
    // A focused box changes to a double frame of the same size, so the caption keeps its place.
    EXPECT_EQ(row(10), pad(17) + "╔" + repeat("═", 18) + "╗") << unreachable;
    EXPECT_EQ(row(12), pad(17) + "╚" + repeat("═", 18) + "╝") << unreachable;
  }
}

TEST_F(Compose, EachCellKnowsTheButtonItShows) {
  draw();
  // A cell without a button gives null, turned into "" here so that it compares like a path.
  auto at = [&](int c, int r) -> std::string {
    const ButtonSpot* b = out.buttonAtCell(c, r);
    return b ? b->path : "";
  };
  for (int r = 10; r < 13; ++r)
    for (int c = 17; c < 37; ++c) EXPECT_EQ(at(c, r), "Canvas/Go") << c << "," << r;
  // Where the covered button was, the panel's button shows.
  EXPECT_EQ(at(20, 21), "Canvas/Panel/OnPanel");
  EXPECT_EQ(at(10, 21), "");  // the panel itself
  EXPECT_EQ(at(3, 11), "");   // the margin
  EXPECT_EQ(at(60, 11), "");  // off the screen
}

TEST_F(Compose, AnAdvertCoversTheWholeScreen) {
  // 0.8 s in, 2.2 s remain of the three and the countdown shows them rounded up, as 3. There is no
  // close box yet.
  draw("", HouseAdvert::at(AdKind::Interstitial, 0.8));
  std::string all = out.screen.text();
  EXPECT_NE(all.find("ADVERTISEMENT"), std::string::npos);
  EXPECT_NE(all.find("You can close this in 3 s"), std::string::npos);
  EXPECT_EQ(all.find("Español"), std::string::npos);
  EXPECT_TRUE(out.adClose.empty());
  // The advert's frame takes all 60 columns, the letterbox margins too, not just the canvas.
  EXPECT_EQ(row(0), "┌" + repeat("─", 58) + "┐");

  draw("", HouseAdvert::at(AdKind::Interstitial, 3.0));
  all = out.screen.text();
  EXPECT_NE(all.find("Press Enter to close"), std::string::npos);
  ASSERT_FALSE(out.adClose.empty());
  // The first row of the close box is its frame; the words stand one row below.
  const std::string closeRow = row(out.adClose.row + 1);
  EXPECT_NE(closeRow.find("Close ×"), std::string::npos);

  // A rewarded advert has its box from early on, as Skip: 0.5 s in, with 4.5 s left shown as 5.
  draw("", HouseAdvert::at(AdKind::Rewarded, 0.5));
  all = out.screen.text();
  EXPECT_NE(all.find("Reward in 5 s"), std::string::npos);
  EXPECT_NE(row(out.adClose.row + 1).find("Skip ×"), std::string::npos);
}

TEST(ComposeTooSmall, SaysWhatSizeIsNeeded) {
  Composed out;
  // One column short is enough, though the height would do.
  composeTooSmall(39, 24, 40, 24, out);
  const std::string all = out.screen.text();
  EXPECT_NE(all.find("of at least 40 × 24 cells"), std::string::npos);
  EXPECT_NE(all.find("(this one is 39 × 24)"), std::string::npos);
  EXPECT_TRUE(out.buttons.empty());
}

}  // namespace
}  // namespace terminal

#endif
