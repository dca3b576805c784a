/*
 * Turns a named PNG asset into a texture of the pixel size and tint asked for, and keeps it while
 * it goes on being drawn. get() loads the asset through source(), which decodes it once and builds
 * a chain of halved surfaces; it then works out the output size, looks in sized_, and on a miss
 * stretches, tints and uploads a new texture. Sources stay until the cache is destroyed, while
 * sized textures age by frame_, which sweep() advances.
 */
#include "frontends/sdl/ImageCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "content/Images.h"
#include "frontends/sdl/FrameSweep.h"

namespace window {

namespace {
constexpr uint64_t kKeepFrames = 10;
constexpr uint32_t kMaxImageSide = 4096;

SDL_Surface* blank(int w, int h, Uint32 format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
  return s;
}

// The halved copy whose size is closest above `scale` of the full one, so the
// bilinear step never shrinks by more than half.
std::size_t levelFor(std::size_t count, float scale) {
  std::size_t level = 0;
  // A scale of 0.2 doubles to 0.4 and then 0.8, giving level 2. When the chain is too short, its
  // last level is used.
  while (level + 1 < count && scale <= 0.5f) {
    scale *= 2;
    ++level;
  }
  return level;
}

// Multiplies every pixel by the colour, channel by channel.
void tint(SDL_Surface* s, SDL_Color c) {
  const SDL_PixelFormat* f = s->format;
  auto channel = [](Uint32 px, Uint32 mask, Uint8 shift, Uint8 k) {
    // Adding 127 rounds to the nearest step, and a factor of 255 leaves the channel as it was.
    return ((((px & mask) >> shift) * k + 127) / 255) << shift;
  };
  for (int y = 0; y < s->h; ++y) {
    // Rows are pitch bytes apart, which can be more than width times 4.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 px = row[x];
      row[x] = channel(px, f->Rmask, f->Rshift, c.r) | channel(px, f->Gmask, f->Gshift, c.g) |
               channel(px, f->Bmask, f->Bshift, c.b) | channel(px, f->Amask, f->Ashift, c.a);
    }
  }
}

// What keeps `file` from being drawn, read from its header before anything is
// decoded, or "" when it is a PNG of a size the game can draw: the largest
// window shows the 1080x1920 canvas at a few times that, so a bigger picture is
// refused rather than decoded into gigabytes.
std::string pngProblem(const std::string& file) {
  unsigned char head[24] = {};
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  const size_t got = in ? SDL_RWread(in, head, 1, sizeof head) : 0;
  if (in) SDL_RWclose(in);
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A PNG starts with 8 signature bytes, a 4-byte length and the name IHDR at 12; width and height
  // follow at 16 and 20, so 24 bytes are enough. A file that cannot be opened or is too short ends
  // here too.
  if (got < sizeof head || std::memcmp(head, kSignature, sizeof kSignature) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return "not a PNG file";
  // PNG numbers are big-endian: the bytes 0, 0, 4, 56 make 1080.
  auto be32 = [&](int at) {
    return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
           static_cast<uint32_t>(head[at + 2]) << 8 | head[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
    return std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than the game ever draws (at most " +
           std::to_string(kMaxImageSide) + " a side)";
  }
  return {};
}

void stretch(SDL_Surface* from, const SDL_Rect& a, SDL_Surface* to, const SDL_Rect& b) {
  // Nine-slice strips can be empty, as when the two corners fill the whole width.
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return;
  SDL_SoftStretchLinear(from, &a, to, &b);
}
}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, eng::Host& host) : renderer_(renderer), host_(host) {
  SDL_RendererInfo info{};
  // The fallback when the renderer lists no 32-bit format with alpha. It has to be 32 bits because
  // tint() reads each pixel as one Uint32.
  format_ = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) && SDL_BITSPERPIXEL(info.texture_formats[i]) == 32) {
        format_ = info.texture_formats[i];
        break;
      }
}

// The renderer must still exist here, since the textures belong to it.
ImageCache::~ImageCache() {
  for (auto& [k, e] : sized_)
    if (e.sized.texture) SDL_DestroyTexture(e.sized.texture);
  for (auto& [n, s] : sources_)
    for (SDL_Surface* l : s.levels) SDL_FreeSurface(l);
}

// A failed load is stored too, with no levels, so its log line is written once per name. The
// reference stays valid because map entries do not move and sources_ is not erased from.
const ImageCache::Source& ImageCache::source(const std::string& name) {
  if (auto it = sources_.find(name); it != sources_.end()) return it->second;
  Source src;
  const std::string file = host_.findAsset("images/" + name + ".png");
  std::string problem = file.empty() ? std::string() : pngProblem(file);
  SDL_Surface* raw = nullptr;
  if (!file.empty() && problem.empty()) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    raw = in ? IMG_LoadPNG_RW(in) : nullptr;  // PNG only, whatever the bytes look like
    // Read before the close, which could set another error.
    if (!raw) problem = IMG_GetError();
    if (in) SDL_RWclose(in);
  }
  SDL_Surface* full = raw ? SDL_ConvertSurfaceFormat(raw, format_, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  if (full) {
    src.levels.push_back(full);
    // A 100x60 picture gives 50x30, 25x15 and 12x7, then stops because 7 is below 8. If a surface
    // cannot be made, the shorter chain is used.
    while (src.levels.back()->w >= 8 && src.levels.back()->h >= 8) {
      SDL_Surface* prev = src.levels.back();
      SDL_Surface* half = blank(prev->w / 2, prev->h / 2, format_);
      if (!half) break;
      stretch(prev, {0, 0, prev->w, prev->h}, half, {0, 0, half->w, half->h});
      src.levels.push_back(half);
    }
    if (const auto* image = assets::findImage(name); image && image->slice > 0)
      src.slice = static_cast<float>(image->slice) * full->w / image->width;  // an authored file of another size keeps the proportion
  } else {
    host_.log().line("window: no image asset \"" + name + "\" (images/" + name + ".png" +
                     (file.empty() ? "" : ": " + file + ": " + problem) + "); drawn as a plain rectangle");
  }
  return sources_[name] = std::move(src);
}

ImageCache::Sized ImageCache::get(const std::string& name, int w, int h, float pixelsPerUnit, SDL_Color rgba) {
  if (w <= 0 || h <= 0) return {};
  const Source& src = source(name);
  if (src.levels.empty()) return {};
  const SDL_Surface* full = src.levels.front();

  int corner = 0, outW = w, outH = h;
  if (src.slice > 0) {
    // A slice of 40 at 0.5 pixels a unit gives 20-pixel corners; in a rect 30 wide they are held
    // to 15, so that opposite corners do not overlap.
    corner = static_cast<int>(std::lround(std::min({src.slice * pixelsPerUnit, w / 2.0f, h / 2.0f})));
  } else {
    // The smaller ratio fits both sides: 200x100 into 100x100 gives 100x50. A very thin picture
    // keeps at least one pixel a side.
    const float k = std::min(static_cast<float>(w) / full->w, static_cast<float>(h) / full->h);
    outW = std::max(1, static_cast<int>(std::lround(full->w * k)));
    outH = std::max(1, static_cast<int>(std::lround(full->h * k)));
  }
  // The key holds the final size, not the requested one, so rects that fit the picture to the same
  // size share a texture. Red is widened before the shift because 128 or more moved up 24 bits
  // does not fit an int.
  const Key key{name, outW, outH, corner,
                static_cast<Uint32>(rgba.r) << 24 | rgba.g << 16 | rgba.b << 8 | rgba.a};
  if (const auto* drawn = findDrawn(sized_, key, frame_)) return drawn->sized;

  Sized sized;
  SDL_Surface* out = blank(outW, outH, format_);
  if (out) {
    if (src.slice > 0) {
      // The corners choose the level, since they are what must keep its shape; the edges and the
      // middle stretch anyway.
      const float shrink = corner / src.slice;
      const std::size_t level = levelFor(src.levels.size(), shrink);
      SDL_Surface* from = src.levels[level];
      // The slice was measured on the full picture: 40 pixels there are 20 on a level of half the
      // width.
      const float lf = static_cast<float>(from->w) / full->w;
      const int sl = std::clamp(static_cast<int>(std::lround(src.slice * lf)), 1, std::min(from->w, from->h) / 2);
      // Four cut points make three columns and three rows. An output 100 wide with corners of 20
      // is cut at 0, 20, 80 and 100.
      const int sx[4] = {0, sl, from->w - sl, from->w}, sy[4] = {0, sl, from->h - sl, from->h};
      const int dx[4] = {0, corner, outW - corner, outW}, dy[4] = {0, corner, outH - corner, outH};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          stretch(from, {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]}, out,
                  {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
    } else {
      SDL_Surface* from = src.levels[levelFor(src.levels.size(), static_cast<float>(outW) / full->w)];
      stretch(from, {0, 0, from->w, from->h}, out, {0, 0, outW, outH});
    }
    tint(out, rgba);
    sized.texture = SDL_CreateTextureFromSurface(renderer_, out);
    sized.w = outW;
    sized.h = outH;
    SDL_FreeSurface(out);
    if (sized.texture) SDL_SetTextureBlendMode(sized.texture, SDL_BLENDMODE_BLEND);
  }
  // Stored even without a texture, so a failure is not tried again while the image keeps being
  // asked for.
  sized_[key] = {sized, frame_};
  return sized;
}

void ImageCache::sweep() {
  // The frame number moves on before the check, so an entry last drawn in frame 5 survives until
  // frame_ reaches 16.
  dropUndrawn(sized_, ++frame_, kKeepFrames, [](Entry& e) {
    if (e.sized.texture) SDL_DestroyTexture(e.sized.texture);
  });
}

}  // namespace window
