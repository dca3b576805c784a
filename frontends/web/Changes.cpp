#include "frontends/web/Changes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/BackControl.h"
#include "engine/ui/FrontWords.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Spoken.h"

namespace web {

namespace {

double rounded(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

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

// Writes a node's JSON text straight into the change list, in the key order
// nlohmann::json would give it; strings and numbers go through the library's
// own writer, so they read back exactly as a dumped json would.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  Writer& key(const char* k) {
    out_ += first_ ? "" : ",";
    first_ = false;
    out_ += '"';
    out_ += k;
    out_ += "\":";
    return *this;
  }
  void value(const nlohmann::json& v) { out_ += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
  void num(float v) { value(rounded(v)); }
  void colour(const eng::Color& c) {
    out_ += '[';
    num(c.r), out_ += ',', num(c.g), out_ += ',', num(c.b), out_ += ',', num(c.a);
    out_ += ']';
  }
  void open() { out_ += '{', first_ = true; }
  void close() { out_ += '}', first_ = false; }
  void null() { out_ += "null"; }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace

void writeNode(std::string& out, const eng::Object& o, const std::string& parent, int order, float x, float y,
               eng::Language language) {
  Writer w(out);
  w.open();
  if (const eng::Button* b = o.button()) {
    w.key("button").open();
    w.key("interactable").value(b->interactable);
    w.key("label").value(buttonLabel(o, language));
    w.close();
  } else {
    w.key("button").null();
  }
  if (const eng::Image* i = o.image()) {
    w.key("image").open();
    w.key("asset").value(i->asset);
    w.key("color").colour(i->color);
    w.close();
  } else {
    w.key("image").null();
  }
  w.key("order").value(order);
  if (parent.empty()) w.key("parent").null();
  else w.key("parent").value(parent);
  w.key("path").value(parent.empty() ? o.name() : parent + "/" + o.name());
  w.key("rect");
  out += '[';
  w.num(x), out += ',', w.num(y), out += ',', w.num(o.rect.w), out += ',', w.num(o.rect.h);
  out += ']';
  if (const eng::Text* t = o.text()) {
    w.key("text").open();
    w.key("align").value(alignName(t->align));
    w.key("bold").value(t->bold);
    w.key("color").colour(t->color);
    const eng::Spoken* spoken = o.component<eng::Spoken>();
    if (spoken && spoken->as == eng::SpokenAs::Heading) w.key("heading").value(true);
    w.key("size").num(t->size);
    if (auto said = eng::spokenText(o, t->text, language)) w.key("spoken").value(*said);
    w.key("text").value(t->text);
    w.close();
  } else {
    w.key("text").null();
  }
  w.close();
}

nlohmann::json describeNode(const eng::Object& o, const std::string& parent, int order, float x, float y,
                            eng::Language language) {
  std::string text;
  writeNode(text, o, parent, order, x, y, language);
  return nlohmann::json::parse(text);
}

namespace {

bool sameRect(const eng::Rect& a, const eng::Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

bool TreeChanges::samePath(const Node& b, const eng::Object& o, int up) const {
  const std::string& name = o.name();
  if (up < 0) return b.parent < 0 && b.path == name;
  const Node& parent = now_[static_cast<std::size_t>(up)];
  // The parent's path is the one it had, so the rest is the name.
  if (parent.before < 0 || b.parent != parent.before) return false;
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
    return b.object == &o && !taken_[static_cast<std::size_t>(k)] && samePath(b, o, up);
  };
  const auto found = [&](int k) {
    shift_ = k - index;
    return k;
  };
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
  const int index = static_cast<int>(nowCount_++);
  if (nowCount_ > now_.size()) now_.emplace_back();
  const int order = up >= 0 ? now_[static_cast<std::size_t>(up)].children++ : roots++;
  const int k = lastLook(o, index, up);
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
  Drawn& d = n.drawn;
  const eng::Image* image = o.image();
  const eng::Text* text = o.text();
  const eng::Button* button = o.button();
  label_.clear();
  if (button) appendLabel(o, language_, label_);
  const bool same = k >= 0 && d.order == order && sameRect(d.rect, r) && d.image == (image != nullptr) &&
                    d.text == (text != nullptr) && d.button == (button != nullptr) &&
                    (!image || (d.asset == image->asset && d.imageColor == image->color)) &&
                    (!text || (d.words == text->text && d.size == text->size && d.textColor == text->color &&
                               d.align == text->align && d.bold == text->bold)) &&
                    (!button || (d.interactable == button->interactable && d.label == label_));
  if (!same) {
    // Listed only when the change shows in the JSON (its numbers rounded).
    const auto near = [](float a, float b) { return rounded(a) == rounded(b); };
    const auto nearColour = [&](const eng::Color& a, const eng::Color& b) {
      return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
    };
    const bool listed =
        k < 0 || d.order != order || !near(d.rect.x, r.x) || !near(d.rect.y, r.y) || !near(d.rect.w, r.w) ||
        !near(d.rect.h, r.h) || d.image != (image != nullptr) || d.text != (text != nullptr) ||
        d.button != (button != nullptr) ||
        (image && (d.asset != image->asset || !nearColour(d.imageColor, image->color))) ||
        (text && (d.words != text->text || !near(d.size, text->size) || !nearColour(d.textColor, text->color) ||
                  d.align != text->align || d.bold != text->bold)) ||
        (button && (d.interactable != button->interactable || d.label != label_));
    d.order = order;
    d.rect = r;
    d.image = image != nullptr, d.text = text != nullptr, d.button = button != nullptr;
    if (image) d.asset = image->asset, d.imageColor = image->color;
    if (text) {
      d.words = text->text, d.size = text->size, d.textColor = text->color;
      d.align = text->align, d.bold = text->bold;
    }
    if (button) d.interactable = button->interactable, d.label = label_;
    if (listed) {
      diff.nodes += diff.nodes.size() > 1 ? "," : "";
      writeNode(diff.nodes, o, up >= 0 ? now_[static_cast<std::size_t>(up)].path : std::string(), order, r.x, r.y, language_);
      diff.buttons = diff.buttons || button;
    }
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
        diff.removed.insert(std::lower_bound(diff.removed.begin(), diff.removed.end(), path), std::move(path));
        diff.buttons = diff.buttons || last_[i].drawn.button;
      }
  }
  diff.nodes += ']';
  return diff;
}

}  // namespace web
