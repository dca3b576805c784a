#include "frontends/web/Changes.h"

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

void shownTexts(const eng::Object& o, std::string& out) {
  for (auto& c : o.children()) {
    if (!c->activeSelf()) continue;
    if (c->text() && !c->text()->text.empty()) out += (out.empty() ? "" : " ") + c->text()->text;
    shownTexts(*c, out);
  }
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
  if (const eng::Button* b = o.button()) p.flag(true), p.flag(b->interactable), p.text(buttonLabel(o));
  else p.flag(false);
}

}  // namespace

std::string buttonLabel(const eng::Object& o) {
  if (o.text() && !o.text()->text.empty()) return o.text()->text;
  std::string label;
  shownTexts(o, label);
  return label.empty() ? o.name() : label;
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

TreeChanges::Diff TreeChanges::next(const eng::Engine& engine) {
  Diff diff;
  diff.nodes = "[";
  diff.full = first_;
  first_ = false;
  std::map<std::string, std::string> now;
  std::map<const eng::Object*, Seen> seen;  // the path and shown children of each visited object
  int roots = 0;
  std::string packed;
  eng::forEachShown(engine, [&](const eng::Object& o, const eng::Rect& r) {
    const eng::Object* parent = o.parent();
    Seen* up = parent ? &seen[parent] : nullptr;
    const int order = up ? up->children++ : roots++;
    std::string path = up ? up->path + "/" + o.name() : o.name();
    pack(packed, o, order, r);
    auto old = shown_.find(path);
    if (old == shown_.end() || old->second != packed) {
      diff.nodes += diff.nodes.size() > 1 ? "," : "";
      writeNode(diff.nodes, o, up ? up->path : std::string(), order, r.x, r.y);
    }
    seen[&o].path = path;
    now.emplace(std::move(path), packed);
  });
  if (!diff.full)
    for (auto& [path, _] : shown_)
      if (!now.count(path)) diff.removed.push_back(path);
  diff.nodes += ']';
  shown_ = std::move(now);
  return diff;
}

}  // namespace web
