#include "frontends/web/Changes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"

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

// Appends buttonLabel(o) to `out`, without a string of its own.
void appendLabel(const eng::Object& o, std::string& out) {
  if (o.text() && !o.text()->text.empty()) {
    out += o.text()->text;
    return;
  }
  bool any = false;
  shownTexts(o, out, any);
  if (!any) out += o.name();
}

// What a node draws, packed for comparing with the last look: every value
// the node's JSON holds (rounded alike), without building the JSON. Only a
// node whose packed form changed is described again.
class Packed {
 public:
  explicit Packed(std::string& out) : out_(out) { out_.clear(); }
  void num(float v) { put(rounded(v)); }
  void flag(bool b) { out_ += b ? '1' : '0'; }
  void text(const std::string& t) {
    put(t.size());
    out_ += t;
  }
  void colour(const eng::Color& c) { num(c.r), num(c.g), num(c.b), num(c.a); }
  // A button's label, written in place and followed by its length.
  void label(const eng::Object& o) {
    const std::size_t at = out_.size();
    appendLabel(o, out_);
    put(out_.size() - at);
  }

 private:
  template <class T>
  void put(T v) {
    out_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  std::string& out_;
};

void pack(std::string& out, const eng::Object& o, int order, const eng::Rect& r) {
  Packed p(out);
  p.num(static_cast<float>(order));
  p.num(r.x), p.num(r.y), p.num(o.rect.w), p.num(o.rect.h);
  if (const eng::Image* i = o.image()) p.flag(true), p.text(i->asset), p.colour(i->color);
  else p.flag(false);
  if (const eng::Text* t = o.text()) {
    p.flag(true), p.text(t->text), p.num(t->size), p.colour(t->color);
    p.num(static_cast<float>(t->align)), p.flag(t->bold);
  } else {
    p.flag(false);
  }
  if (const eng::Button* b = o.button()) p.flag(true), p.flag(b->interactable), p.label(o);
  else p.flag(false);
}

}  // namespace

std::string buttonLabel(const eng::Object& o) {
  std::string label;
  appendLabel(o, label);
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

void writeNode(std::string& out, const eng::Object& o, const std::string& parent, int order, float x, float y) {
  Writer w(out);
  w.open();
  if (const eng::Button* b = o.button()) {
    w.key("button").open();
    w.key("interactable").value(b->interactable);
    w.key("label").value(buttonLabel(o));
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
    w.key("size").num(t->size);
    w.key("text").value(t->text);
    w.close();
  } else {
    w.key("text").null();
  }
  w.close();
}

nlohmann::json describeNode(const eng::Object& o, const std::string& parent, int order, float x, float y) {
  std::string text;
  writeNode(text, o, parent, order, x, y);
  return nlohmann::json::parse(text);
}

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
  if (fits(index)) return found(index);
  if (fits(index + shift_)) return found(index + shift_);
  for (std::size_t k = 0; k < lastCount_; ++k)
    if (fits(static_cast<int>(k))) return found(static_cast<int>(k));
  // A new object, or one moved: by its path, as the page knows it.
  const std::string& path = now_[static_cast<std::size_t>(index)].path;
  for (std::size_t k = 0; k < lastCount_; ++k)
    if (!taken_[k] && last_[k].path == path) return found(static_cast<int>(k));
  return -1;
}

TreeChanges::Diff TreeChanges::next(const eng::Engine& engine) {
  Diff diff;
  diff.nodes = "[";
  diff.full = first_;
  diff.buttons = first_;
  first_ = false;
  std::swap(now_, last_);
  lastCount_ = nowCount_;
  nowCount_ = 0;
  taken_.assign(lastCount_, 0);
  shift_ = 0;
  stack_.clear();
  int roots = 0;
  eng::forEachShown(engine, [&](const eng::Object& o, const eng::Rect& r) {
    while (!stack_.empty() && now_[static_cast<std::size_t>(stack_.back())].object != o.parent()) stack_.pop_back();
    const int up = stack_.empty() ? -1 : stack_.back();
    const int index = static_cast<int>(nowCount_++);
    if (nowCount_ > now_.size()) now_.emplace_back();
    Node& n = now_[static_cast<std::size_t>(index)];
    const int order = up >= 0 ? now_[static_cast<std::size_t>(up)].children++ : roots++;
    n.object = &o;
    n.parent = up;
    n.children = 0;
    n.button = o.button() != nullptr;
    // The path: copied from the last look when the node is where it was,
    // built only for a node that moved or is new.
    int k = -1;
    if (static_cast<std::size_t>(index + shift_) < lastCount_ && index + shift_ >= 0) {
      const Node& b = last_[static_cast<std::size_t>(index + shift_)];
      if (b.object == &o && !taken_[static_cast<std::size_t>(index + shift_)] && samePath(b, o, up)) k = index + shift_;
    }
    if (k >= 0) {
      n.path.assign(last_[static_cast<std::size_t>(k)].path);
    } else {
      if (up >= 0) {
        n.path.assign(now_[static_cast<std::size_t>(up)].path);
        n.path += '/';
        n.path += o.name();
      } else {
        n.path.assign(o.name());
      }
      k = lastLook(o, index, up);
    }
    n.before = k;
    pack(n.packed, o, order, r);
    if (k >= 0) taken_[static_cast<std::size_t>(k)] = 1;
    if (k < 0 || last_[static_cast<std::size_t>(k)].packed != n.packed) {
      diff.nodes += diff.nodes.size() > 1 ? "," : "";
      writeNode(diff.nodes, o, up >= 0 ? now_[static_cast<std::size_t>(up)].path : std::string(), order, r.x, r.y);
      diff.buttons = diff.buttons || n.button;
    }
    stack_.push_back(index);
  });
  if (!diff.full) {
    for (std::size_t i = 0; i < lastCount_; ++i)
      if (!taken_[i]) {
        diff.removed.push_back(last_[i].path);
        diff.buttons = diff.buttons || last_[i].button;
      }
    std::sort(diff.removed.begin(), diff.removed.end());
  }
  diff.nodes += ']';
  return diff;
}

}  // namespace web
