#include "frontends/text/Compose.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/ads/AdvertWords.h"
#include "engine/core/Engine.h"
#include "engine/ui/FrontWords.h"
#include "engine/ui/Layout.h"
#include "frontends/text/TextFit.h"

namespace terminal {

namespace {
// From the scenes' palette: muted text for frames, the gold accent for the
// focus and the advert, the panel colour under the advert.
constexpr eng::Color kFrameColour{0.62f, 0.64f, 0.70f, 1};
constexpr eng::Color kFocusColour{0.85f, 0.68f, 0.25f, 1};
constexpr eng::Color kAdPanelColour{0.11f, 0.12f, 0.16f, 1};
constexpr eng::Color kAdTextColour{0.95f, 0.93f, 0.88f, 1};
constexpr float kInvisible = 0.02f;  // alpha at or below which nothing shows

// Three rows make a box with a line of caption; a lower button shows as
// "[ caption ]" instead.
bool boxed(const CellRect& r) { return r.rows >= 3 && r.cols >= 4; }
// Inside the box or the brackets, with a column of air each side where the
// button is wide enough to spare it.
CellRect inside(const CellRect& r) {
  const int pad = r.cols >= 8 ? 2 : 1;
  return boxed(r) ? CellRect{r.col + pad, r.row + 1, r.cols - 2 * pad, r.rows - 2}
                  : CellRect{r.col + pad, r.row, r.cols - 2 * pad, r.rows};
}

// Small pictures that say more as a letter than as a block of colour.
const char32_t* iconGlyph(const std::string& asset) {
  if (asset == "ses") return U"♪";
  if (asset == "sessiz") return U"×";
  if (asset == "altin") return U"●";
  if (asset == "kilit") return U"🔒";
  // The emblem as one letter at its centre: a block of colour that pulses
  // would cover the title beside it.
  if (asset == "amblem") return U"◎";
  return nullptr;
}

// The text a button shows on its face: its own, or that of its first child.
const eng::Object* captionOf(const eng::Object& button) {
  if (button.text()) return &button;
  const eng::Object* first = button.child(0);
  return first && first->text() && first->activeSelf() ? first : nullptr;
}

struct Painter {
  const CellMap& map;
  Screen& s;
  std::unordered_map<const eng::Object*, CellRect> buttonCells;
  std::unordered_set<const eng::Object*> framed;  // buttons drawn as a box (the rest in brackets)
  std::vector<std::pair<const eng::Object*, eng::Rect>> buttons;
  bool unicode;

  // A button is boxed where it has the rows, unless its caption needs the
  // box's lines as well: then it goes in brackets, every row for the text.
  bool frames(const eng::Object& o, const CellRect& cells) const {
    if (!boxed(cells)) return false;
    const eng::Object* caption = captionOf(o);
    if (!caption || caption->text()->text.empty()) return true;
    const CellRect in = inside(cells);
    return static_cast<int>(wrap(decodeUtf8(caption->text()->text), in.cols).size()) <= in.rows;
  }
  CellRect insideOf(const eng::Object& button, const CellRect& cells) const {
    if (framed.count(&button)) return inside(cells);
    const int pad = cells.cols >= 8 ? 2 : 1;
    return {cells.col + pad, cells.row, cells.cols - 2 * pad, cells.rows};
  }

  // What a descendant of a button may paint: the inside of its box. A text may
  // also sit on the box's top or bottom line, as a title does, where a low
  // terminal has no row inside for it.
  CellRect clipFor(const eng::Object& o, bool text) const {
    CellRect clip = map.box();
    for (const eng::Object* p = o.parent(); p; p = p->parent()) {
      auto it = buttonCells.find(p);
      if (it == buttonCells.end()) continue;
      CellRect in = insideOf(*p, it->second);
      if (text) in = {in.col, it->second.row, in.cols, it->second.rows};
      clip = clip.intersect(in);
    }
    return clip;
  }

  // Whether a row is the top or bottom line of the box of a button around `o`.
  bool onBoxLine(const eng::Object& o, int row) const {
    for (const eng::Object* p = o.parent(); p; p = p->parent()) {
      auto it = buttonCells.find(p);
      if (it != buttonCells.end() && framed.count(p))
        return row == it->second.row || row == it->second.row + it->second.rows - 1;
    }
    return false;
  }

  void visit(const eng::Object& o, const eng::Rect& r) {
    const CellRect cells = map.toCells(r);
    if (cells.empty()) return;
    const CellRect clip = clipFor(o, false);
    if (const eng::Image* img = o.image(); img && img->color.a > kInvisible) {
      if (const char32_t* icon = iconGlyph(img->asset)) {
        const CellRect at = cells.intersect(clip);
        s.write(at.col + at.cols / 2, at.row + (at.rows - 1) / 2, icon, img->color, kBold, at, &o);
      } else {
        s.fill(cells.intersect(clip), img->color, &o);
      }
    }
    if (const eng::Button* b = o.button()) drawButton(o, *b, cells, clip, r);
    if (const eng::Text* t = o.text()) drawText(o, *t, cells, clipFor(o, true));
  }

  void drawButton(const eng::Object& o, const eng::Button& b, const CellRect& cells, const CellRect& clip,
                  const eng::Rect& r) {
    buttonCells[&o] = cells;
    const bool box = frames(o, cells);
    if (box) framed.insert(&o);
    if (b.interactable) buttons.emplace_back(&o, r);
    const uint8_t attrs = b.interactable ? 0 : kDim;
    s.claim(cells.intersect(clip), &o);
    if (cells.intersect(clip) != cells) return;  // a box cut by its container would mislead
    if (box) {
      s.frame(cells, kFrameColour, attrs, &o);
    } else if (cells.cols >= 2) {
      for (int y = cells.row; y < cells.row + cells.rows; ++y) {
        s.write(cells.col, y, U"[", kFrameColour, attrs, clip, &o);
        s.write(cells.col + cells.cols - 1, y, U"]", kFrameColour, attrs, clip, &o);
      }
    }
  }

  void drawText(const eng::Object& o, const eng::Text& t, const CellRect& cells, const CellRect& clip) {
    if (t.text.empty() || t.color.a <= kInvisible) return;
    CellRect area = cells;
    uint8_t attrs = t.bold ? kBold : 0;
    // A caption sits inside its button's box, whatever its own rect says.
    const eng::Object* button = o.button() ? &o : (o.parent() && o.parent()->button() ? o.parent() : nullptr);
    if (button && captionOf(*button) == &o) {
      auto it = buttonCells.find(button);
      if (it != buttonCells.end()) {
        area = insideOf(*button, it->second);
        if (!button->button()->interactable) attrs |= kDim;
      }
    }
    area = area.intersect(clip);
    if (area.empty()) return;
    const auto lines = fit(decodeUtf8(t.text), area.cols, area.rows, unicode);
    const int n = static_cast<int>(lines.size());
    const int top = area.row + std::max(0, (area.rows - n) / 2);
    for (int i = 0; i < n; ++i) {
      std::u32string line = lines[i];
      int w = textWidth(line);
      const int y = top + i;
      // On a box line a space each side keeps the text apart from the line.
      const bool onLine = onBoxLine(o, y) && w + 2 <= area.cols;
      if (onLine) line = U" " + line + U" ", w += 2;
      int x = area.col;
      if (t.align == eng::Align::Centre) x += std::max(0, (area.cols - w) / 2);
      else if (t.align == eng::Align::Right) x += std::max(0, area.cols - w);
      s.write(x, y, line, t.color, attrs, area, &o);
    }
  }
};

void markFocus(Screen& s, const eng::Object* button, const CellRect& cells, bool unicode) {
  const eng::Object* caption = captionOf(*button);
  const CellRect c = cells.intersect(s.bounds());
  for (int y = c.row; y < c.row + c.rows; ++y)
    for (int x = c.col; x < c.col + c.cols; ++x) {
      Cell& cell = s.at(x, y);
      if (cell.owner == button) {
        if (glyph::isLine(cell.ch)) cell.ch = glyph::doubled(cell.ch);
        else if (cell.ch == U'[') cell.ch = unicode ? U'»' : U'>';
        else if (cell.ch == U']') cell.ch = unicode ? U'«' : U'<';
        else continue;
        cell.fg = kFocusColour;
        cell.attrs = kBold;
      } else if (caption && cell.owner == caption && caption != button) {
        cell.attrs = static_cast<uint8_t>((cell.attrs & ~kDim) | kReverse);
      } else if (caption == button && cell.owner == button && cell.ch != U' ') {
        cell.attrs |= kReverse;
      }
    }
}

void centred(Screen& s, int row, std::u32string_view text, const eng::Color& fg, uint8_t attrs, const CellRect& area) {
  const auto lines = fit(text, area.cols, 1);
  if (lines.empty()) return;
  const int w = textWidth(lines[0]);
  s.write(area.col + std::max(0, (area.cols - w) / 2), row, lines[0], fg, attrs, area, nullptr);
}

// Up to three lines on a band across the foot of the screen.
void drawNotice(Screen& s, const std::string& notice, bool unicode) {
  const CellRect all = s.bounds();
  const auto lines = fit(decodeUtf8(notice), std::max(1, all.cols - 2), 3, unicode);
  const int n = static_cast<int>(lines.size());
  const CellRect band{0, all.rows - n, all.cols, n};
  s.fill(band, kAdPanelColour, nullptr);
  for (int i = 0; i < n; ++i) centred(s, band.row + i, lines[i], kFocusColour, kBold, band);
}

// The advert in the player's language: the advert's own words (as the
// window draws them), and the terminal's for what it says by keys.
void drawAdvert(Composed& out, const eng::ads::HouseAdvert::View& ad, eng::Language language) {
  Screen& s = out.screen;
  const CellRect all = s.bounds();
  s.fill(all, kAdPanelColour, nullptr);
  s.frame(all, kFocusColour, kBold, nullptr);
  const CellRect area = all.inset(2);
  if (area.empty()) return;
  const eng::ads::AdvertWords& w = eng::ads::advertWords(language);
  const eng::FrontWords& say = eng::frontWords(language);
  const int left = ad.secondsLeft();
  const std::string n = std::to_string(left);
  const bool rewarded = ad.kind == eng::ads::AdKind::Rewarded;
  const int mid = all.rows / 2;
  centred(s, mid - 4, decodeUtf8(say.adHeading), kFocusColour, kBold, area);
  centred(s, mid - 2, decodeUtf8(eng::ads::kAdvertTitle), kFocusColour, kBold, area);
  centred(s, mid - 1, decodeUtf8(w.tagline), kAdTextColour, 0, area);
  if (rewarded) {
    const std::string line = left > 0 ? w.rewardIn + n + w.unit : std::string(w.earned);
    centred(s, mid + 1, decodeUtf8(line), kAdTextColour, kBold, area);
    centred(s, mid + 3, decodeUtf8(say.adCloseEarly), kFrameColour, 0, area);
  } else if (!ad.closable) {
    centred(s, mid + 1, decodeUtf8(eng::fillIn(say.adClosesIn, n)), kAdTextColour, kBold, area);
  } else {
    centred(s, mid + 1, decodeUtf8(say.adPressToClose), kAdTextColour, kBold, area);
  }
  if (!ad.closable) return;
  const std::u32string label = decodeUtf8(std::string(rewarded ? say.adSkip : w.close) + " " + eng::ads::kAdvertClose);
  const int width = textWidth(label) + 4;
  CellRect box{all.cols - 2 - width, 1, width, 3};
  if (box.col < 1 || box.row + box.rows > all.rows - 1) box = {1, 1, std::min(width, all.cols - 2), 3};
  s.fill(box, kAdPanelColour, nullptr);
  s.frame(box, kFocusColour, kBold, nullptr);
  s.write(box.col + 2, box.row + 1, label, kAdTextColour, kBold, box.inset(1), nullptr);
  out.adClose = box;
}
}  // namespace

void compose(const eng::Engine& engine, const CellMap& map, const DrawRequest& request, Composed& out) {
  out.screen.reset(map.cols(), map.rows());
  out.buttons.clear();
  out.buttonAt.clear();
  out.focus.clear();
  out.adClose = {};
  Painter p{map, out.screen, {}, {}, {}, request.unicode};
  eng::forEachShown(engine, [&](const eng::Object& o, const eng::Rect& r) { p.visit(o, r); });

  // Which button each cell shows (the nearest around what painted it), and so
  // which buttons show at all.
  std::unordered_map<const eng::Object*, int> candidate;
  for (std::size_t i = 0; i < p.buttons.size(); ++i) candidate[p.buttons[i].first] = static_cast<int>(i);
  std::vector<int> cellButton(static_cast<std::size_t>(map.cols()) * map.rows(), -1);
  std::vector<bool> shows(p.buttons.size(), false);
  for (int y = 0; y < map.rows(); ++y)
    for (int x = 0; x < map.cols(); ++x)
      for (const eng::Object* o = out.screen.at(x, y).owner; o; o = o->parent()) {
        auto it = candidate.find(o);
        if (it == candidate.end()) continue;
        cellButton[static_cast<std::size_t>(y) * map.cols() + x] = it->second;
        shows[it->second] = true;
        break;
      }
  std::vector<const eng::Object*> reachable;
  std::vector<int> renumber(p.buttons.size(), -1);
  for (std::size_t i = 0; i < p.buttons.size(); ++i) {
    if (!shows[i]) continue;
    const eng::Object* o = p.buttons[i].first;
    renumber[i] = static_cast<int>(reachable.size());
    out.buttons.push_back({o->path(), p.buttons[i].second, p.buttonCells[o]});
    reachable.push_back(o);
  }
  out.buttonAt.resize(cellButton.size());
  for (std::size_t k = 0; k < cellButton.size(); ++k) out.buttonAt[k] = cellButton[k] < 0 ? -1 : renumber[cellButton[k]];

  int focused = reachable.empty() ? -1 : 0;
  for (std::size_t i = 0; i < out.buttons.size(); ++i)
    if (out.buttons[i].path == request.focus) focused = static_cast<int>(i);
  if (focused >= 0) {
    out.focus = out.buttons[focused].path;
    markFocus(out.screen, reachable[focused], out.buttons[focused].cells, request.unicode);
  }
  if (!request.notice.empty()) drawNotice(out.screen, request.notice, request.unicode);
  if (request.ad) drawAdvert(out, *request.ad, request.language);
}

void composeTooSmall(int cols, int rows, int minCols, int minRows, Composed& out, eng::Language language) {
  out.screen.reset(cols, rows);
  out.buttons.clear();
  out.buttonAt.clear();
  out.focus.clear();
  out.adClose = {};
  const CellRect all = out.screen.bounds();
  const int mid = rows / 2;
  const eng::FrontWords& w = eng::frontWords(language);
  const std::string need = std::to_string(minCols) + " × " + std::to_string(minRows);
  const std::string have = std::to_string(cols) + " × " + std::to_string(rows);
  centred(out.screen, mid - 1, decodeUtf8(w.needsTerminal), kAdTextColour, kBold, all);
  centred(out.screen, mid, decodeUtf8(eng::fillIn(w.atLeast, need)), kAdTextColour, kBold, all);
  centred(out.screen, mid + 1, decodeUtf8(eng::fillIn(w.thisOne, have)), kFrameColour, 0, all);
}

}  // namespace terminal
