/*
 * Draws one whole frame: the scene's shown objects, the focus ring and the save notice, then the
 * advert over them. frame() first sets box_ and unit_, the mapping from canvas units to output
 * pixels, and the drawing helpers rely on it, so they are of use only after that. Images and texts
 * come as ready textures from two caches, swept once the last copy is made. Presenting the result
 * is left to the caller.
 */
#include "frontends/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdvertWords.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SaveNotice.h"

namespace window {

namespace {
constexpr float kPressedShade = 0.72f;  // a held button's face, darker
constexpr float kDisabledAlpha = 0.45f; // a button that takes no taps, and what it holds, faded

// Clamped first, so a colour outside 0 to 1 cannot wrap round; 0.72 gives 184.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_FRect toF(const eng::Rect& r) { return {r.x, r.y, r.w, r.h}; }

constexpr eng::Color kFelt{0.04f, 0.24f, 0.15f, 1};
constexpr eng::Color kGold{0.85f, 0.68f, 0.25f, 1};
constexpr eng::Color kLight{0.95f, 0.93f, 0.88f, 1};
constexpr eng::Color kInk{0.08f, 0.08f, 0.10f, 1};
constexpr eng::Color kCardRed{0.78f, 0.12f, 0.15f, 1};
constexpr eng::Color kShade{0, 0, 0, 0.45f};
// The letterbox: the scenes' own background, so that no seam shows where the canvas ends.
constexpr eng::Color kBars{0.05f, 0.06f, 0.08f, 1};
}  // namespace

Painter::Painter(SDL_Renderer* renderer, eng::Host& host, TextCache& texts)
    : renderer_(renderer), host_(host), texts_(texts), images_(renderer, host) {}

Painter::~Painter() = default;

eng::Rect Painter::sceneBox(const eng::Engine& engine, int w, int h) {
  return eng::letterbox(static_cast<float>(w), static_cast<float>(h), engine.cameraAspect());
}

// Uses the canvas's own shape, not the camera's, so this box can differ from sceneBox().
eng::Rect Painter::advertBox(int w, int h) {
  return eng::letterbox(static_cast<float>(w), static_cast<float>(h), eng::kCanvasWidth / eng::kCanvasHeight);
}

void Painter::frame(const eng::Button* pressed, const std::optional<eng::ads::HouseAdvert::View>& advertView,
                    const std::optional<eng::Rect>& focus) {
  int w = 0, h = 0;
  // The output size is in pixels, which on a high-density display can be more than the window's
  // size.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, byte(kBars.r), byte(kBars.g), byte(kBars.b), 255);
  SDL_RenderClear(renderer_);

  box_ = sceneBox(host_.engine(), w, h);
  // The smaller ratio wins when the camera's shape is not the canvas's. A box of 540x960 gives 0.5
  // pixels a unit on the 1080x1920 canvas.
  unit_ = std::min(box_.w / eng::kCanvasWidth, box_.h / eng::kCanvasHeight);
  // Nothing of the canvas spills into the bars.
  SDL_Rect clip{static_cast<int>(std::lround(box_.x)), static_cast<int>(std::lround(box_.y)),
                static_cast<int>(std::lround(box_.w)), static_cast<int>(std::lround(box_.h))};
  SDL_RenderSetClipRect(renderer_, &clip);
  eng::forEachShown(host_.engine(), [&](const eng::Object& o, const eng::Rect& r) { object(o, r, pressed); });
  // Drawn after the objects so that none covers it, and left out under an advert, which takes the
  // input.
  if (focus && !advertView) ring(*focus);
  saveNotice();
  SDL_RenderSetClipRect(renderer_, nullptr);

  // The clip must be lifted by now, as the advert also covers the bars. advert() overwrites box_
  // and unit_, so anything placed in scene coordinates has to be drawn before it; the next frame
  // sets them again.
  if (advertView) advert(*advertView, w, h);
  // Sweeping comes last because a texture from images_ is valid only until its sweep().
  texts_.sweep();
  images_.sweep();
}

void Painter::saveNotice() {
  const std::string_view notice = eng::saveNotice(host_.store(), host_.language().speaking());
  if (notice.empty()) return;
  // A band across the foot of the canvas, below the scenes' lowest buttons,
  // for as long as progress cannot be saved.
  fill({0, 1800, eng::kCanvasWidth, 120}, {0.45f, 0.05f, 0.05f, 0.92f});
  text(std::string(notice), {40, 1805, eng::kCanvasWidth - 80, 110}, 38, kLight, eng::Align::Centre, true);
}

void Painter::object(const eng::Object& o, const eng::Rect& canvas, const eng::Button* pressed) {
  // The nearest button at or above this object decides its look.
  const eng::Button* owner = nullptr;
  // The walk starts at the object itself and stops at the first button, so a label inside a
  // disabled button fades with it.
  for (const eng::Object* p = &o; p && !owner; p = p->parent()) owner = p->button();
  const bool disabled = owner && !owner->interactable;
  // Only the object that carries the button counts as held, not its children. Testing o.button()
  // first keeps a null `pressed` from matching objects without a button.
  const bool held = o.button() && o.button() == pressed && !disabled;

  if (o.image()) {
    eng::Color c = o.image()->color;
    if (held) c.r *= kPressedShade, c.g *= kPressedShade, c.b *= kPressedShade;
    if (disabled) c.a *= kDisabledAlpha;
    image(o.image()->asset, canvas, c);
  }
  if (o.text()) {
    const eng::Text& t = *o.text();
    eng::Color c = t.color;
    // With an image on the same object the face already shows the press, so the text keeps its
    // colour.
    if (held && !o.image()) c.r *= kPressedShade, c.g *= kPressedShade, c.b *= kPressedShade;
    if (disabled) c.a *= kDisabledAlpha;
    text(t.text, canvas, t.size, c, t.align, t.bold);
  }
}

void Painter::fill(const eng::Rect& canvas, eng::Color c) {
  if (c.a <= 0) return;
  const SDL_FRect r = toF(eng::canvasToScreen(canvas, box_));
  // An opaque fill needs no blending: on a software renderer that is a plain memory fill.
  SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_RenderFillRectF(renderer_, &r);
}

void Painter::ring(const eng::Rect& canvas) {
  // Gold, the game's accent, in a band thick enough to see on any button face.
  constexpr float kGap = 6, kBand = 10;
  const eng::Color gold{0.85f, 0.68f, 0.25f, 1};
  // The band lies outside the button: a rect at 100, 200 of 300x100 gets an outer frame at 84, 184
  // of 332x132, which leaves 6 units clear all round.
  const eng::Rect r{canvas.x - kGap - kBand, canvas.y - kGap - kBand, canvas.w + 2 * (kGap + kBand),
                    canvas.h + 2 * (kGap + kBand)};
  // The four strips overlap at the corners, which does not show because the gold is opaque.
  fill({r.x, r.y, r.w, kBand}, gold);
  fill({r.x, r.y + r.h - kBand, r.w, kBand}, gold);
  fill({r.x, r.y, kBand, r.h}, gold);
  fill({r.x + r.w - kBand, r.y, kBand, r.h}, gold);
}

void Painter::image(const std::string& name, const eng::Rect& canvas, eng::Color c) {
  if (c.a <= 0) return;
  // An image without an asset name is a plain coloured rectangle.
  if (name.empty()) return fill(canvas, c);
  // Whole pixels, rounded edge by edge, so neighbours meet without a seam.
  const eng::Rect s = eng::canvasToScreen(canvas, box_);
  // With a left edge at 10.4 and a width of 10.3, the edges round to 10 and 21, and a neighbour
  // starting at 20.7 also begins at 21. Rounding the width by itself would give 10 and leave a
  // gap.
  const int x0 = static_cast<int>(std::lround(s.x)), x1 = static_cast<int>(std::lround(s.x + s.w));
  const int y0 = static_cast<int>(std::lround(s.y)), y1 = static_cast<int>(std::lround(s.y + s.h));
  const ImageCache::Sized t = images_.get(name, x1 - x0, y1 - y0, unit_, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
  if (!t.texture) {
    // An empty rect gives no texture either, and the size test keeps it from being filled.
    if (x1 > x0 && y1 > y0) fill(canvas, c);  // a missing asset still shows where its image is
    return;
  }
  // A picture that kept its shape can be smaller than the rect, so it is centred. The target has
  // the texture's own size, so the copy does not scale.
  const SDL_Rect d{x0 + (x1 - x0 - t.w) / 2, y0 + (y1 - y0 - t.h) / 2, t.w, t.h};
  SDL_RenderCopy(renderer_, t.texture, nullptr, &d);
}

void Painter::text(const std::string& s, const eng::Rect& canvas, float size, eng::Color c, eng::Align align,
                   bool bold) {
  if (s.empty() || c.a <= 0) return;
  const eng::Rect r = eng::canvasToScreen(canvas, box_);
  // Sizes are in canvas units: 60 at 0.5 pixels a unit is 30 pixels. At least 1, so a tiny window
  // never asks for a size of zero.
  const int px = std::max(1, static_cast<int>(std::lround(size * unit_)));
  auto t = texts_.get(renderer_, s, px, bold, align, static_cast<int>(r.w), static_cast<int>(r.h),
                      {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
  if (!t.texture) return;
  // Alignment acts only across the rect; vertically the text is always centred. A centred text
  // wider than its rect sticks out equally on both sides.
  const float x = align == eng::Align::Left    ? r.x
                  : align == eng::Align::Right ? r.x + r.w - t.w
                                               : r.x + (r.w - t.w) / 2;
  // Whole pixels keep glyphs sharp.
  const SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(r.y + (r.h - t.h) / 2)), t.w, t.h};
  SDL_RenderCopy(renderer_, t.texture, nullptr, &d);
}

void Painter::advert(const eng::ads::HouseAdvert::View& v, int outW, int outH) {
  // The advert covers the whole window, bars included.
  SDL_SetRenderDrawColor(renderer_, byte(kFelt.r), byte(kFelt.g), byte(kFelt.b), 255);
  // A null rect means the whole target. The colour is opaque, so the blend mode left by the last
  // fill() makes no difference.
  SDL_RenderFillRect(renderer_, nullptr);
  box_ = advertBox(outW, outH);
  // This box has the canvas's shape, so the width alone gives the scale.
  unit_ = box_.w / eng::kCanvasWidth;
  const eng::ads::AdvertWords& w = eng::ads::advertWords(host_.language().speaking());
  const bool rewarded = v.kind == eng::ads::AdKind::Rewarded;

  using eng::ads::AdvertPart;
  // The first Card piece takes the first entry of kAdvertCards, and so on, so the picture must not
  // hold more Card pieces than that table has entries.
  int card = 0;
  // Pieces are painted in table order, later ones over earlier ones, so reordering the table
  // changes what covers what.
  for (const eng::ads::AdvertPiece& piece : eng::ads::kAdvertPicture) {
    const eng::Rect& r = piece.rect;
    switch (piece.part) {
      case AdvertPart::Emblem: image("amblem", r, {kGold.r, kGold.g, kGold.b, 0.10f}); break;
      case AdvertPart::Title: text(eng::ads::kAdvertTitle, r, 110, kGold, eng::Align::Centre, true); break;
      case AdvertPart::Card: {
        const eng::ads::AdvertCard& c = eng::ads::kAdvertCards[card++];
        const eng::Color ink = c.red ? kCardRed : kInk;
        // The corner and middle rects are relative to the card: 10, 20 within a card at 200, 900
        // lands at 210, 920.
        const auto within = [&](const eng::Rect& in) { return eng::Rect{r.x + in.x, r.y + in.y, in.w, in.h}; };
        image("panel", {r.x + 10, r.y + 14, r.w, r.h}, {0, 0, 0, 0.35f});  // a shadow on the felt
        image("panel", r, {0.97f, 0.96f, 0.92f, 1});
        text(std::string(c.rank) + c.suit, within(eng::ads::kAdvertCardCorner), 60, ink, eng::Align::Left, true);
        text(c.suit, within(eng::ads::kAdvertCardMiddle), 170, ink, eng::Align::Centre, false);
        break;
      }
      case AdvertPart::Tagline: text(w.tagline, r, 64, kLight, eng::Align::Centre, false); break;
      case AdvertPart::Play:
        image("buton", r, kGold);
        text(w.play, r, 60, kInk, eng::Align::Centre, true);
        break;
      case AdvertPart::Tag:
        image("buton", r, kShade);
        text(w.tag, r, 42, kLight, eng::Align::Centre, false);
        break;
      case AdvertPart::Close:
        // The countdown badge turns into the close button once the advert may close.
        image("buton", r, kShade);
        // Until the advert may close, the badge shows at least 1, so a 0 never appears before the
        // cross.
        if (v.closable) text(eng::ads::kAdvertClose, r, 96, kLight, eng::Align::Centre, true);
        else text(std::to_string(std::max(v.secondsLeft(), 1)), r, 64, kLight, eng::Align::Centre, true);
        break;
      case AdvertPart::Reward:
        if (rewarded) {
          const int left = v.secondsLeft();
          // With no seconds left, the line changes from the countdown to the text for an earned
          // reward.
          text(left > 0 ? w.rewardIn + std::to_string(left) + w.unit : std::string(w.earned), r, 48, kLight,
               eng::Align::Centre, false);
        }
        break;
      case AdvertPart::Track:
        fill(r, {1, 1, 1, 0.18f});
        // The bar grows from the left: at progress 0.25 a track 400 wide is filled for 100.
        fill({r.x, r.y, static_cast<float>(r.w * v.progress), r.h}, kGold);
        break;
    }
  }
}

}  // namespace window
