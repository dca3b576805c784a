#include "frontends/sdl/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/FrameSweep.h"

namespace window {

namespace {
constexpr uint64_t kKeepFrames = 90;  // a text hidden for this long is rendered again when it returns
constexpr int kMinPx = 6;

bool readFile(const std::string& path, std::vector<char>& out) {
  // In one block: the two faces are 1.4 MB, read at every start.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  out.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(out.data(), size));
}
}  // namespace

TextCache::~TextCache() {
  for (auto& [k, e] : texts_)
    if (e.r.texture) SDL_DestroyTexture(e.r.texture);
  for (auto& [k, f] : faces_) TTF_CloseFont(f.font);
}

bool TextCache::open(std::string& why) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    why = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  FontFiles files = findFonts();
  // TRIVIA_FONT's file may be anything with bytes in it: only SDL_ttf can
  // tell whether it is a typeface. One that is not is passed over as a
  // missing one is.
  const bool loaded = files.chosen && load(files, why);
  if (files.chosen && !loaded) {
    FontFiles fallback = defaultFonts();
    fallback.note = "TRIVIA_FONT names a file that is not a typeface (" + why + ")";
    files = std::move(fallback);
  }
  if (files.regular.empty()) {
    why = files.note.empty() ? "no typeface: install fonts-dejavu-core or set TRIVIA_FONT to a .ttf file"
                             : files.note + ", and the default typeface is not installed (fonts-dejavu-core)";
    return false;
  }
  note_ = files.note;
  if (!note_.empty()) std::fprintf(stderr, "trivia: %s; using %s\n", note_.c_str(), files.regular.c_str());
  return loaded || load(files, why);
}

bool TextCache::load(const FontFiles& files, std::string& why) {
  regular_.clear();
  bold_.clear();
  if (!readFile(files.regular, regular_)) {
    why = "cannot read the typeface " + files.regular;
    return false;
  }
  if (!files.bold.empty()) readFile(files.bold, bold_);
  // Check the file is a face SDL_ttf can read before the first frame needs it.
  if (!face(32, false)) {
    why = "cannot read the typeface " + files.regular + ": " + TTF_GetError();
    regular_.clear();
    bold_.clear();
    return false;
  }
  return true;
}

TTF_Font* TextCache::face(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  if (const auto* drawn = findDrawn(faces_, key, frame_)) return drawn->font;
  const bool ownBold = bold && !bold_.empty();
  const auto& bytes = ownBold ? bold_ : regular_;
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  if (!f) return nullptr;
  if (bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  faces_[key] = {f, frame_};
  return f;
}

namespace {
// Breaks `text` into lines no wider than `wrap` pixels, between words; a word
// wider than that gets a line of its own. SDL_ttf's own wrapping would carry
// the breaking space to the start of the next line, which shows in centred text.
std::string breakLines(TTF_Font* f, const std::string& text, int wrap) {
  auto width = [f](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
  };
  std::string out, line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    line.clear();
    std::size_t p = 0;
    while (p < paragraph.size()) {
      std::size_t q = paragraph.find(' ', p);
      if (q == std::string::npos) q = paragraph.size();
      const std::string word = paragraph.substr(p, q - p);
      p = q + 1;
      if (word.empty()) continue;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (line.empty() || width(longer) <= wrap) {
        line = longer;
      } else {
        out += line + "\n";
        line = word;
      }
    }
    out += line;
    if (end < text.size()) out += "\n";
    start = end + 1;
  }
  return out;
}
}  // namespace

SDL_Surface* TextCache::render(const std::string& text, int px, bool bold, eng::Align align, int wrap,
                               SDL_Color color) {
  TTF_Font* f = face(px, bold);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, align == eng::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == eng::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
  const std::string lines = wrap > 0 ? breakLines(f, text, wrap) : text;
  if (lines.empty()) return nullptr;
  return TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), color, 0);
}

TextCache::Rendered TextCache::get(SDL_Renderer* renderer, const std::string& text, int px, bool bold,
                                   eng::Align align, int wrap, int maxH, SDL_Color color) {
  if (text.empty() || px <= 0 || regular_.empty()) return {};
  Key key{text, px, bold, static_cast<int>(align), wrap, maxH,
          static_cast<Uint32>(color.r) << 24 | color.g << 16 | color.b << 8 | color.a};
  if (const auto* drawn = findDrawn(texts_, key, frame_)) return drawn->r;
  // Shrink in steps of a tenth until it fits, never below half the size.
  const int floorPx = std::min(px, std::max(kMinPx, (px + 1) / 2));
  SDL_Surface* s = nullptr;
  int size = px;
  for (;; size = std::max(floorPx, std::min(size - 1, static_cast<int>(size * 0.9)))) {
    if (s) SDL_FreeSurface(s);
    s = render(text, size, bold, align, wrap, color);
    if (!s || size == floorPx || ((maxH <= 0 || s->h <= maxH) && (wrap <= 0 || s->w <= wrap))) break;
  }
  Rendered r;
  r.px = size;
  if (s) {
    r.texture = SDL_CreateTextureFromSurface(renderer, s);
    r.w = s->w;
    r.h = s->h;
    SDL_FreeSurface(s);
    if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
  }
  texts_[key] = {r, frame_};
  return r;
}

void TextCache::sweep() {
  ++frame_;
  dropUndrawn(texts_, frame_, kKeepFrames, [](Entry& e) {
    if (e.r.texture) SDL_DestroyTexture(e.r.texture);
  });
  dropUndrawn(faces_, frame_, kKeepFrames, [](Face& f) { TTF_CloseFont(f.font); });
}

}  // namespace window
