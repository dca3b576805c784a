// What the player sees, checked on offscreen shots of the real scenes: the
// shape of the picture, the answer buttons and the question where the scene
// puts them, the verdict colour on the chosen button, the look of held and
// disabled buttons, the letterbox, the advert over everything, and the facts
// fitting their result panels at full size.

#if TRIVIA_TESTS_WINDOW
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdvertWords.h"
#include "engine/ui/Layout.h"
#include "frontends/sdl/Painter.h"
#include "frontends/sdl/TextCache.h"
#include "frontends/sdl/Window.h"
#include "game/data/Banka.h"
#include "tests/support/Field.h"
#include "tests/support/TestGame.h"

namespace {

struct Png {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;

  static Png load(const std::string& file) {
    Png p;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
      ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
      return p;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    p.w = s->w;
    p.h = s->h;
    p.rgba.resize(static_cast<std::size_t>(p.w) * p.h * 4);
    for (int y = 0; y < p.h; ++y)
      std::copy_n(static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, p.w * 4,
                  p.rgba.begin() + static_cast<std::ptrdiff_t>(y) * p.w * 4);
    SDL_FreeSurface(s);
    return p;
  }
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
  bool near(int x, int y, eng::Color c, int tol) const {
    const uint8_t* p = at(x, y);
    const float want[3] = {c.r * 255, c.g * 255, c.b * 255};
    for (int i = 0; i < 3; ++i)
      if (std::abs(p[i] - want[i]) > tol) return false;
    return true;
  }
  // Pixels of `c` within `r` (shot pixels), leaving out a margin of `inset` of
  // its size on each side, where rounded corners and edges are.
  int count(eng::Rect r, eng::Color c, int tol = 6, float inset = 0) const {
    const int x0 = std::max(0, static_cast<int>(r.x + r.w * inset)), x1 = std::min(w, static_cast<int>(r.x + r.w * (1 - inset)));
    const int y0 = std::max(0, static_cast<int>(r.y + r.h * inset)), y1 = std::min(h, static_cast<int>(r.y + r.h * (1 - inset)));
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += near(x, y, c, tol);
    return n;
  }
  double share(eng::Rect r, eng::Color c, int tol = 6, float inset = 0.15f) const {
    const double area = std::max(1.0, static_cast<double>(r.w * (1 - 2 * inset)) * (r.h * (1 - 2 * inset)));
    return count(r, c, tol, inset) / area;
  }
};

eng::Color shade(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// `c` drawn at opacity `a` over `ground`.
eng::Color over(eng::Color ground, eng::Color c, float a) {
  return {ground.r + (c.r - ground.r) * a, ground.g + (c.g - ground.g) * a, ground.b + (c.b - ground.b) * a, 1};
}

// Tests run as parallel processes under ctest: each file name is its own.
std::string tempFile(const std::string& name) {
  return testing::TempDir() + "trivia_shot_" + std::to_string(getpid()) + "_" + name + ".png";
}

Png shoot(TestGame& g, const std::string& name) {
  const std::string file = tempFile(name);
  std::string why;
  EXPECT_TRUE(window::shot(g.host(), file, why)) << why;
  Png p = Png::load(file);
  std::remove(file.c_str());
  return p;
}

// The same drawing as a shot, with a button held down.
Png drawHolding(TestGame& g, const eng::Button* held, const std::optional<eng::Rect>& focus = std::nullopt) {
  Png p;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  {
    window::TextCache texts;
    std::string why;
    EXPECT_TRUE(texts.open(why)) << why;
    window::Painter painter(r, g.host(), texts);
    painter.frame(held, std::nullopt, focus);
    SDL_RenderFlush(r);
  }
  p.w = s->w;
  p.h = s->h;
  p.rgba.resize(static_cast<std::size_t>(p.w) * p.h * 4);
  for (int y = 0; y < p.h; ++y)
    std::copy_n(static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, p.w * 4,
                p.rgba.begin() + static_cast<std::ptrdiff_t>(y) * p.w * 4);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  return p;
}

eng::Rect onShot(TestGame& g, const eng::Object& o) {
  return eng::canvasToScreen(o.canvasRect(), window::Painter::sceneBox(g.engine(), 540, 960));
}

void startIn(TestGame& g, int scene) {
  g.store().write("dil", 2);  // a stored language: the menu does not send us to the language choice
  g.store().write("level", 1);
  g.start();
  if (scene != 0) g.load(scene);
  ASSERT_EQ(g.engine().sceneIndex(), scene);
}

TEST(WindowShot, EverySceneIsDrawnWholeAt9By16) {
  TestGame probe;
  const int scenes = probe.engine().sceneCount();
  ASSERT_EQ(scenes, 7);
  for (int i = 0; i < scenes; ++i) {
    SCOPED_TRACE("scene " + std::to_string(i));
    TestGame g;
    startIn(g, i);
    const eng::Object* canvas = g.engine().find("Canvas");
    ASSERT_TRUE(canvas && canvas->image());
    Png p = shoot(g, "scene" + std::to_string(i));
    ASSERT_EQ(p.w, 540);
    ASSERT_EQ(p.h, 960);
    // The background reaches every edge: no bars at 9:16.
    const eng::Color bg = canvas->image()->color;
    int edges = 0;
    for (int y = 0; y < p.h; y += 8) edges += p.near(0, y, bg, 4) + p.near(p.w - 1, y, bg, 4);
    for (int x = 0; x < p.w; x += 8) edges += p.near(x, 0, bg, 4) + p.near(x, p.h - 1, bg, 4);
    EXPECT_GT(edges, (2 * p.h / 8 + 2 * p.w / 8) / 3) << "the canvas does not fill the shot";
    // Something is drawn on it: texts and shapes bring many shades.
    std::set<uint32_t> shades;
    for (std::size_t k = 0; k < p.rgba.size(); k += 4 * 7)
      shades.insert(p.rgba[k] << 16 | p.rgba[k + 1] << 8 | p.rgba[k + 2]);
    EXPECT_GT(shades.size(), 30u);
  }
}

// The bars are the scene's own background: no seam where the canvas ends.
// A square camera in a portrait shot: bars above and below, the canvas between.
TEST(WindowShot, AnotherAspectGetsBarsOfTheCanvasColour) {
  for (int scene : {0, 3}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    TestGame g;
    startIn(g, scene);
    g.engine().setCameraAspect(1.0f);
    Png p = shoot(g, "square" + std::to_string(scene));
    const eng::Color bg = g.engine().find("Canvas")->image()->color;
    const eng::Rect top{0, 0, 540, 210}, bottom{0, 750, 540, 210};
    EXPECT_DOUBLE_EQ(p.share(top, bg, 1, 0), 1.0);
    EXPECT_DOUBLE_EQ(p.share(bottom, bg, 1, 0), 1.0);
    // The canvas is drawn between them: its buttons bring other colours there.
    const eng::Rect middle{0, 210, 540, 540};
    EXPECT_LT(p.share(middle, bg, 1, 0), 0.9) << "nothing drawn in the middle";
    EXPECT_GT(p.share(middle, bg, 4, 0), 0.2) << "the canvas is not in the middle";
  }
}

// Both play scenes: the level game (3) and the survival run (4).
struct Play {
  int scene;
  const char* controller;
};

class PlayShot : public testing::TestWithParam<Play> {
 protected:
  void SetUp() override {
    startIn(g, GetParam().scene);
    engine().forEachObject([&](eng::Object& o) {
      if (!controller) controller = o.component(GetParam().controller);
    });
    ASSERT_NE(controller, nullptr) << "no " << GetParam().controller;
    for (auto& path : testsupport::field<std::vector<eng::ObjectPath>>(*controller, "cevapButonlari"))
      buttons.push_back(&g.at(path.value_or("")));
    ASSERT_EQ(buttons.size(), 4u);
    question = &g.at(testsupport::field<eng::ObjectPath>(*controller, "soruText").value_or(""));
  }
  eng::Engine& engine() { return g.engine(); }
  eng::Color color(const char* name) { return testsupport::field<eng::Color>(*controller, name); }
  // The letter of the right answer to the question on screen, from the bank.
  std::string rightLetter() {
    auto bank = bankaYukle(2);
    auto it = std::find(bank->sorular.begin(), bank->sorular.end(), question->text()->text);
    if (it == bank->sorular.end()) throw std::runtime_error("the question is not in the bank: " + question->text()->text);
    return bank->dogruCevaplar[static_cast<std::size_t>(it - bank->sorular.begin())];
  }

  TestGame g;
  eng::Component* controller = nullptr;
  std::vector<eng::Object*> buttons;
  eng::Object* question = nullptr;
};

TEST_P(PlayShot, AnswerButtonsAndQuestionAreWhereTheSceneHasThem) {
  Png p = shoot(g, "play" + std::to_string(GetParam().scene));
  const eng::Color normal = color("normalRenk");
  for (eng::Object* b : buttons) {
    SCOPED_TRACE(b->path());
    ASSERT_TRUE(b->activeInHierarchy());
    EXPECT_GT(p.share(onShot(g, *b), normal), 0.4) << "the button's face is not there";
  }
  ASSERT_TRUE(question->activeInHierarchy());
  ASSERT_FALSE(question->text()->text.empty());
  const eng::Color ink = question->text()->color;
  EXPECT_GT(p.count(onShot(g, *question), ink, 40), 60) << "no question text in its rect";
  // And the option labels inside the buttons.
  for (eng::Object* b : buttons) {
    ASSERT_GT(b->childCount(), 0u);
    const eng::Object* label = b->child(0);
    ASSERT_TRUE(label->text());
    EXPECT_GT(p.count(onShot(g, *label), label->text()->color, 40), 20) << "no option text on " << b->path();
  }
}

TEST_P(PlayShot, TheChosenButtonShowsItsVerdict) {
  const std::string right = rightLetter();
  const eng::Color normal = color("normalRenk");
  struct Answer {
    bool correct;
    const char* colour;
  };
  for (Answer a : {Answer{true, "dogruRenk"}, Answer{false, "yanlisRenk"}}) {
    SCOPED_TRACE(a.correct ? "right answer" : "wrong answer");
    TestGame fresh;
    startIn(fresh, GetParam().scene);
    const std::string letter = a.correct ? right : (right == "A" ? "B" : "A");
    eng::Object* chosen = nullptr;
    for (eng::Object* b : buttons)
      if (b->name() == letter) chosen = fresh.engine().find(b->path());
    ASSERT_NE(chosen, nullptr);
    fresh.tap(chosen->path());
    Png p = shoot(fresh, "verdict");
    EXPECT_GT(p.share(onShot(fresh, *chosen), color(a.colour)), 0.4);
    for (eng::Object* b : buttons) {
      if (b->name() == letter) continue;
      EXPECT_GT(p.share(onShot(fresh, *fresh.engine().find(b->path())), normal), 0.4)
          << b->name() << " changed colour too";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayShot, testing::Values(Play{3, "SoruKontrol"}, Play{4, "Survival"}),
                         [](const auto& info) { return std::string(info.param.controller); });

TEST(WindowShot, AHeldButtonIsDarkerAndADisabledOneDimmed) {
  TestGame g;
  startIn(g, 4);
  eng::Object& a = g.at("Canvas/SoruPanel/A");
  eng::Object& b = g.at("Canvas/SoruPanel/B");
  eng::Object& c = g.at("Canvas/SoruPanel/C");
  const eng::Color normal = a.image()->color;
  a.button()->interactable = false;
  Png p = drawHolding(g, b.button());
  EXPECT_LT(p.share(onShot(g, a), normal), 0.05) << "a disabled button looks like any other";
  const eng::Color ground = g.at("Canvas").image()->color;
  EXPECT_GT(p.share(onShot(g, a), over(ground, normal, 0.45f)), 0.4) << "a disabled button is not faded into the ground";
  EXPECT_GT(p.share(onShot(g, b), shade(normal, 0.72f)), 0.4) << "the held button is not darker";
  EXPECT_GT(p.share(onShot(g, c), normal), 0.4);
}

TEST(WindowShot, TheKeyboardFocusIsAGoldRingRoundItsButtonOnly) {
  TestGame g;
  startIn(g, 4);
  const eng::Color gold{0.85f, 0.68f, 0.25f, 1};
  const eng::Object& b = g.at("Canvas/SoruPanel/B");
  const eng::Rect r = onShot(g, b);
  // The band just outside the button, on its left: 6 to 16 canvas units out.
  const float unit = r.w / b.canvasRect().w;
  const eng::Rect band{r.x - 15 * unit, r.y + r.h * 0.3f, 8 * unit, r.h * 0.4f};
  const eng::Rect besideA = {band.x, onShot(g, g.at("Canvas/SoruPanel/A")).y + r.h * 0.3f, band.w, band.h};
  Png plain = drawHolding(g, nullptr);
  EXPECT_LT(plain.share(band, gold, 8, 0), 0.05) << "a ring with no focus";
  Png ringed = drawHolding(g, nullptr, b.canvasRect());
  EXPECT_GT(ringed.share(band, gold, 8, 0), 0.8) << "no ring round the focused button";
  EXPECT_LT(ringed.share(besideA, gold, 8, 0), 0.05) << "a ring round another button";
  EXPECT_GT(ringed.share(r, g.at("Canvas/SoruPanel/B").image()->color), 0.4) << "the ring covers its button";
}

TEST(WindowShot, ANoticeAtTheFootSaysWhileProgressCannotBeSaved) {
  // A store folder that cannot exist (under a file): the game runs on a store
  // that keeps nothing, and says so.
  const std::string blocker = tempFile("not-a-folder");
  std::FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  auto shotWith = [&](bool saving, int dil) {
    TestGame g(TestGameOptions{1, true, saving ? "" : blocker + "/data"});
    EXPECT_EQ(g.store().saving(), saving);
    startIn(g, 0);
    g.store().write("dil", dil);
    g.load(0);  // the menu loads the language stored since
    return shoot(g, "notice");
  };
  const Png plain = shotWith(true, 2), english = shotWith(false, 2), spanish = shotWith(false, 3);
  std::remove(blocker.c_str());
  auto reddish = [](const Png& p, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < p.w; ++x) n += p.at(x, y)[0] > p.at(x, y)[1] + 60 && p.at(x, y)[0] > p.at(x, y)[2] + 60;
    return n;
  };
  auto differs = [](const Png& a, const Png& b, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < a.w; ++x) n += !std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y));
    return n;
  };
  // The band: canvas rows 1800..1920, the shot at half size.
  EXPECT_LT(reddish(plain, 900, 960), 100);
  EXPECT_GT(reddish(english, 900, 960), 540 * 60 / 2) << "no notice band";
  EXPECT_EQ(differs(plain, english, 0, 898), 0) << "the notice covers more than the foot";
  EXPECT_GT(differs(english, spanish, 900, 960), 200) << "the notice is not in the player's language";
}

// On a 360x640 window, the smallest phone the game is laid out for, every
// fact of the four banks fits its box on both result panels at its full size
// (the painter shrinks a text that does not, which a fact must never need),
// and so does the correct option above it on the wrong panel.
TEST(WindowText, EveryFactFitsBothResultPanelsAtFullSizeAt360By640) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    window::TextCache texts;
    std::string why;
    ASSERT_TRUE(texts.open(why)) << why;
    TestGame g;
    startIn(g, 3);
    const eng::Rect box = window::Painter::sceneBox(g.engine(), 360, 640);
    const float unit = std::min(box.w / eng::kCanvasWidth, box.h / eng::kCanvasHeight);
    // Texts as the painter sets them: its size in pixels, wrapped to the box.
    const auto fits = [&](const std::string& path, const std::string& text) -> std::string {
      const eng::Object& o = g.at(path);
      const eng::Text& t = *o.text();
      const eng::Rect r = eng::canvasToScreen(o.canvasRect(), box);
      const int px = std::max(1, static_cast<int>(std::lround(t.size * unit)));
      const auto got = texts.get(renderer, text, px, t.bold, t.align, static_cast<int>(r.w), static_cast<int>(r.h),
                                 {255, 255, 255, 255});
      if (got.px != px) return path + " shrinks from " + std::to_string(px) + " to " + std::to_string(got.px) + " px";
      if (got.w > r.w || got.h > r.h) return path + " overflows its box";
      return "";
    };
    const eng::Component* note = g.at("Canvas/DogruCevap").component("DoğruCevapNotu");
    ASSERT_NE(note, nullptr);
    const char* kCodes[] = {"", "TR", "EN", "ES", "FR"};
    for (int dil = 1; dil <= 4; ++dil) {
      const auto bank = bankaYukle(dil);
      ASSERT_TRUE(bank);
      const std::string prefix = testsupport::field<std::string>(*note, kCodes[dil]);
      for (std::size_t i = 0; i < bank->bilgiler.size(); ++i) {
        SCOPED_TRACE("language " + std::to_string(dil) + ", entry " + std::to_string(i) + ": " + bank->bilgiler[i]);
        EXPECT_EQ(fits("Canvas/DogruPanel/Bilgi", bank->bilgiler[i]), "");
        EXPECT_EQ(fits("Canvas/YanlisPanel/Bilgi", bank->bilgiler[i]), "");
        EXPECT_EQ(fits("Canvas/YanlisPanel/DogruCevap", prefix + secenekleriBol(bank->cevaplar[i])[i % 4]), "");
      }
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A shot of a loaded advert of `kind` shown over the scene `scene`.
Png shootAdvert(eng::ads::AdKind kind, int scene) {
  TestGame g;
  startIn(g, scene);
  std::shared_ptr<eng::ads::Ad> ad;
  if (kind == eng::ads::AdKind::Rewarded) ad = g.ads().createRewarded("unit");
  else ad = g.ads().createInterstitial("unit");
  ad->load(eng::ads::AdRequest::Builder().build());
  g.ads().advance(1.0);
  ad->show();
  EXPECT_NE(g.ads().showing(), nullptr);
  return shoot(g, "advert");
}

TEST(WindowShot, AnAdvertCoversTheWholeFrame) {
  for (auto kind : {eng::ads::AdKind::Interstitial, eng::ads::AdKind::Rewarded}) {
    SCOPED_TRACE(eng::ads::kindName(kind));
    Png p = shootAdvert(kind, 3);
    const eng::Color felt = {0.04f, 0.24f, 0.15f, 1};
    EXPECT_GT(p.share({0, 0, 540, 960}, felt, 3, 0), 0.5);
    for (int y : {0, 480, 959})
      for (int x : {0, 539}) EXPECT_TRUE(p.near(x, y, felt, 3)) << x << "," << y;
    const eng::Color gold{0.85f, 0.68f, 0.25f, 1};
    EXPECT_GT(p.count({20, 120, 500, 85}, gold, 30), 200) << "no title";
  }
}

// The window draws the advert from its table of parts: each part shows
// something in its rect, and nothing is drawn on the felt outside them (a
// card's shadow aside).
TEST(WindowShot, TheAdvertIsDrawnWhereItsPartsStand) {
  Png p = shootAdvert(eng::ads::AdKind::Rewarded, 6);
  const eng::Color felt = {0.04f, 0.24f, 0.15f, 1};
  // The shot is the advert's frame at half size; a part's edges may round a pixel out.
  auto onShot = [](eng::Rect r, float grow) {
    return eng::Rect{r.x / 2 - grow, r.y / 2 - grow, r.w / 2 + 2 * grow, r.h / 2 + 2 * grow};
  };
  std::vector<eng::Rect> drawn;
  for (const auto& piece : eng::ads::kAdvertPicture) {
    SCOPED_TRACE(piece.name);
    const eng::Rect r = onShot(piece.rect, 0);
    EXPECT_LT(p.count(r, felt, 3), static_cast<int>(r.w * r.h)) << "nothing drawn in the rect";
    drawn.push_back(onShot(piece.rect, 2));
    if (piece.part == eng::ads::AdvertPart::Card)  // its shadow on the felt
      drawn.push_back(onShot({piece.rect.x + 10, piece.rect.y + 14, piece.rect.w, piece.rect.h}, 2));
  }
  int stray = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const bool inPart = std::any_of(drawn.begin(), drawn.end(), [&](const eng::Rect& r) {
        return r.contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      });
      stray += !inPart && !p.near(x, y, felt, 3);
    }
  EXPECT_EQ(stray, 0) << "drawn outside the advert's parts";
}

}  // namespace
#endif
