/*
 * Walks the engine's shown objects at each look and writes as JSON only the nodes that differ from
 * the look before. TreeChanges::next swaps the two node lists and visits each root; visit finds
 * the object's old node through lastLook, fills a scratch view with viewNode, compares it with the
 * one last listed and calls writeNode if they differ. Old nodes that no visit took are reported as
 * removed. Strings and views are swapped between the lists to reuse their memory, so entries past
 * the current count hold stale data.
 */
#include "frontends/web/Changes.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/BackControl.h"
#include "engine/ui/FrontWords.h"
#include "engine/ui/Keyframes.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Spoken.h"
#include "frontends/driver/JsonText.h"

namespace web {

namespace {

const char* alignName(eng::Align a) {
  switch (a) {
    case eng::Align::Left: return "left";
    case eng::Align::Right: return "right";
    case eng::Align::Centre: break;
  }
  return "centre";
}

// Appends the shown descendants' texts, joined by " ", to `out`; `any` says
// whether one was appended yet.
void shownTexts(const eng::Object& o, std::string& out, bool& any) {
  for (auto& c : o.children()) {
    // A hidden child takes its whole subtree with it, even children that are active themselves.
    if (!c->activeSelf()) continue;
    if (c->text() && !c->text()->text.empty()) {
      if (any) out += ' ';
      out += c->text()->text;
      any = true;
    }
    shownTexts(*c, out, any);
  }
}

// Appends buttonLabel(o, language) to `out`, without a string of its own.
void appendLabel(const eng::Object& o, eng::Language language, std::string& out) {
  // The back control shows an arrow; a screen reader says what it does.
  if (o.component<eng::BackControl>()) {
    out += eng::frontWords(language).back;
    return;
  }
  if (o.text() && !o.text()->text.empty()) {
    out += o.text()->text;
    return;
  }
  // A flag of its own is needed because `out` may already hold other text, so its being empty
  // cannot tell whether a text was found.
  bool any = false;
  shownTexts(o, out, any);
  if (!any) out += o.name();
}

}  // namespace

std::string buttonLabel(const eng::Object& o, eng::Language language) {
  std::string label;
  appendLabel(o, language, label);
  return label;
}

namespace {

using driver::rounded;

void setColour(NodeView::Figures& out, const eng::Color& c) { out = {{{c.r}, {c.g}, {c.b}, {c.a}}}; }

void writeFigures(driver::JsonText& j, const NodeView::Figures& f) {
  j.list(f, [&](Figure x) { j.value(rounded(x.v)); });
}

}  // namespace


const eng::Keyframes* pageMotion(const eng::Object& o) {
  if (!o.image() || o.text() || o.button()) return nullptr;
  for (auto& c : o.children())
    if (c->activeSelf()) return nullptr;
  const eng::Keyframes* k = o.component<eng::Keyframes>();
  // Once the animation stops moving this gives nullptr. The node's view then has no motion,
  // differs from the one last listed, and is listed again as it now stands.
  return k && k->moving() ? k : nullptr;
}

void viewNode(NodeView& v, const eng::Object& o, int order, float x, float y, eng::Language language) {
  // Each string is assigned over the one held, or cleared: it keeps its room.
  v.order = order;
  v.rect = {{{x}, {y}, {o.rect.w}, {o.rect.h}}};
  const eng::Image* image = o.image();
  v.image = image != nullptr;
  if (image) v.asset = image->asset, setColour(v.imageColor, image->color);
  else v.asset.clear(), v.imageColor = {};
  const eng::Text* text = o.text();
  v.text = text != nullptr;
  // Looked up only for an object with text. A Heading sets `heading` alone; for the other kinds
  // spokenText decides, and when it returns nothing `spoken` stays false.
  const eng::Spoken* spoken = text ? o.component<eng::Spoken>() : nullptr;
  v.heading = spoken && spoken->as == eng::SpokenAs::Heading;
  v.spoken = false;
  v.said.clear();
  if (text) {
    v.words = text->text, v.size = {text->size}, setColour(v.textColor, text->color);
    v.align = text->align, v.bold = text->bold;
    if (spoken && spoken->as != eng::SpokenAs::Heading) {
      auto said = eng::spokenText(o, text->text, language);
      v.spoken = said.has_value();
      if (said) v.said = std::move(*said);
    }
  } else {
    v.words.clear(), v.size = {}, v.textColor = {};
    v.align = eng::Align::Centre, v.bold = false;
  }
  const eng::Button* button = o.button();
  v.button = button != nullptr;
  v.interactable = button && button->interactable;
  // appendLabel only appends, so the last object's label has to go first.
  v.label.clear();
  if (button) appendLabel(o, language, v.label);
  const eng::Keyframes* k = pageMotion(o);
  v.motion = k != nullptr;
  if (k) {
    const eng::Rect& from = k->authored();
    // x - o.rect.x is the parent's absolute origin. With the parent at 100, the object now at 30
    // and authored at 20, x is 130 and 120 is written. The animated rect set above would differ
    // from frame to frame and list the node over and over.
    v.rect = {{{x - o.rect.x + from.x}, {y - o.rect.y + from.y}, {from.w}, {from.h}}};
    v.imageColor[3] = {k->authoredImageAlpha()};
    v.times = k->times(), v.xs = k->xs(), v.ys = k->ys(), v.scales = k->scales(), v.alphas = k->alphas();
    v.duration = {k->duration()}, v.loops = k->loops();
    v.running = !k->engine().paused(), v.at = {k->time()};
  } else {
    // The view is reused from object to object and its equality compares every member, so values
    // left from an earlier one would make an unchanged node look changed.
    v.times.clear(), v.xs.clear(), v.ys.clear(), v.scales.clear(), v.alphas.clear();
    v.duration = {}, v.loops = false, v.running = false, v.at = {};
  }
}

void writeNode(std::string& out, const NodeView& v, const std::string& path, const std::string& parent) {
  // The members in the order of a dumped nlohmann::json: sorted by key.
  driver::JsonText j(out);
  // "button", "image" and "text" are written as null when the object lacks them, while "motion",
  // "heading" and "spoken" are left out altogether.
  j.open().key("button");
  if (v.button) j.open().key("interactable").value(v.interactable).key("label").value(v.label).close();
  else j.null();
  j.key("image");
  if (v.image) {
    j.open().key("asset").value(v.asset).key("color");
    writeFigures(j, v.imageColor);
    j.close();
  } else {
    j.null();
  }
  if (v.motion) {
    const auto track = [&](const char* name, const std::vector<float>& values) {
      j.key(name).list(values, [&](float f) { j.value(rounded(f)); });
    };
    j.key("motion").open();
    track("alpha", v.alphas);
    j.key("at").value(rounded(v.at.v)).key("duration").value(rounded(v.duration.v));
    j.key("loop").value(v.loops).key("running").value(v.running);
    track("scale", v.scales);
    track("times", v.times);
    track("x", v.xs);
    track("y", v.ys);
    j.close();
  }
  j.key("order").value(v.order).key("parent");
  if (parent.empty()) j.null();
  else j.value(parent);
  j.key("path").value(path).key("rect");
  writeFigures(j, v.rect);
  j.key("text");
  if (v.text) {
    j.open().key("align").value(alignName(v.align)).key("bold").value(v.bold).key("color");
    writeFigures(j, v.textColor);
    if (v.heading) j.key("heading").value(true);
    j.key("size").value(rounded(v.size.v));
    if (v.spoken) j.key("spoken").value(v.said);
    j.key("text").value(v.words).close();
  } else {
    j.null();
  }
  j.close();
}

// Tells whether `b` has the path `o` has now, without building that path.
bool TreeChanges::samePath(const Node& b, const eng::Object& o, int up) const {
  const std::string& name = o.name();
  if (up < 0) return b.parent < 0 && b.path == name;
  const Node& parent = now_[static_cast<std::size_t>(up)];
  // The parent's path is the one it had, so the rest is the name.
  if (parent.before < 0 || b.parent != parent.before) return false;
  // One more than the parent's path, for the '/'. Under "Canvas" (6) the name starts at 7, so
  // "Canvas/A" must be 8 long and end in "A". The part before it needs no comparing, since both
  // nodes hang from the same matched parent.
  const std::size_t at = parent.path.size() + 1;
  return b.path.size() == at + name.size() && b.path.compare(at, name.size(), name) == 0;
}

int TreeChanges::lastLook(const eng::Object& o, int index, int up) {
  // Mostly the object is where it was, or as far from it as the last one (a
  // node shown or hidden before it); else it is looked for. An address the
  // allocator gave to a new object is told apart by its path.
  const auto fits = [&](int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= lastCount_) return false;
    const Node& b = last_[static_cast<std::size_t>(k)];
    // The old pointer is only compared, not followed, as its object may be gone. `taken_` keeps
    // two objects, such as siblings of one name, from matching the same old node.
    return b.object == &o && !taken_[static_cast<std::size_t>(k)] && samePath(b, o, up);
  };
  const auto found = [&](int k) {
    shift_ = k - index;
    return k;
  };
  // If a node at index 3 was hidden, the object once at 5 is now at 4. The first object after the
  // gap is found by the full search and sets `shift_` to 1, and those that follow match here at
  // once.
  if (fits(index + shift_)) return found(index + shift_);
  if (fits(index)) return found(index);
  for (std::size_t k = 0; k < lastCount_; ++k)
    if (fits(static_cast<int>(k))) return found(static_cast<int>(k));
  // A new object, or one moved: by its path, as the page knows it.
  std::string& path = now_[static_cast<std::size_t>(index)].path;
  if (up >= 0) {
    path.assign(now_[static_cast<std::size_t>(up)].path);
    path += '/';
    path += o.name();
  } else {
    path.assign(o.name());
  }
  for (std::size_t k = 0; k < lastCount_; ++k)
    if (!taken_[k] && last_[k].path == path) return found(static_cast<int>(k));
  return -1;
}

void TreeChanges::visit(const eng::Object& o, float x, float y, int up, int& roots, Diff& diff) {
  if (!o.activeSelf()) return;
  const eng::Rect r{x + o.rect.x, y + o.rect.y, o.rect.w, o.rect.h};
  // The index is taken before the children are visited, so a parent stands before its children in
  // the list and its node is filled when they look it up.
  const int index = static_cast<int>(nowCount_++);
  // The list only grows; nodes past the count are kept for later looks.
  if (nowCount_ > now_.size()) now_.emplace_back();
  // Hidden objects have returned already, so the order counts shown siblings only.
  const int order = up >= 0 ? now_[static_cast<std::size_t>(up)].children++ : roots++;
  const int k = lastLook(o, index, up);
  // Taken after the list may have grown, since emplace_back can move the nodes. The visits to the
  // children below can move them again, so `n` must not be used after those.
  Node& n = now_[static_cast<std::size_t>(index)];
  n.object = &o;
  n.parent = up;
  n.children = 0;
  n.before = k;
  if (k >= 0) {
    // Found again: its path and last values come over (swapped, not copied).
    Node& b = last_[static_cast<std::size_t>(k)];
    taken_[static_cast<std::size_t>(k)] = 1;
    n.path.swap(b.path);
    std::swap(n.drawn, b.drawn);
  }
  viewNode(*view_, o, order, r.x, r.y, language_);
  // A new node is listed without comparing, because its `drawn` may still hold the view of some
  // other object. When nothing changed, `drawn` stays the view last listed, so a slow drift adds
  // up against it until the written figure changes.
  if (k < 0 || !(*n.drawn == *view_)) {
    // The current view becomes the node's and the old one becomes the scratch for the next object.
    std::swap(n.drawn, view_);
    // The text starts as "[", so a length above 1 means a node is already in it.
    diff.nodes += diff.nodes.size() > 1 ? "," : "";
    writeNode(diff.nodes, *n.drawn, n.path, up >= 0 ? now_[static_cast<std::size_t>(up)].path : std::string());
    diff.buttons = diff.buttons || n.drawn->button;
  }
  for (auto& c : o.children()) visit(*c, r.x, r.y, index, roots, diff);
}

TreeChanges::Diff TreeChanges::next(const eng::Engine& engine, eng::Language language) {
  Diff diff;
  language_ = language;
  diff.nodes = "[";
  diff.full = first_;
  diff.buttons = first_;
  first_ = false;
  // The last look's list becomes the one to compare with, and the older list is overwritten by
  // this walk. Both counts must move along with it, as the vectors' sizes say nothing about how
  // many nodes are in use.
  std::swap(now_, last_);
  lastCount_ = nowCount_;
  nowCount_ = 0;
  taken_.assign(lastCount_, 0);
  shift_ = 0;
  int roots = 0;
  for (auto& root : engine.roots()) visit(*root, 0, 0, -1, roots, diff);
  if (!diff.full) {
    for (std::size_t i = 0; i < lastCount_; ++i)
      if (!taken_[i]) {
        // In path order, as the page always had them; the list is short.
        std::string& path = last_[i].path;
        // The path can be moved out: this node is reused at the next look, where its path is
        // assigned or swapped before it is read.
        diff.removed.insert(std::lower_bound(diff.removed.begin(), diff.removed.end(), path), std::move(path));
        diff.buttons = diff.buttons || last_[i].drawn->button;
      }
  }
  diff.nodes += ']';
  return diff;
}

}  // namespace web
