#include "frontends/web/Changes.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"

namespace web {

namespace {

double rounded(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

nlohmann::json colour(const eng::Color& c) { return {rounded(c.r), rounded(c.g), rounded(c.b), rounded(c.a)}; }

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

nlohmann::json describeNode(const eng::Object& o, const std::string& parent, int order, float x, float y) {
  nlohmann::json j;
  j["path"] = parent.empty() ? o.name() : parent + "/" + o.name();
  j["parent"] = parent.empty() ? nlohmann::json() : nlohmann::json(parent);
  j["order"] = order;
  j["rect"] = {rounded(x), rounded(y), rounded(o.rect.w), rounded(o.rect.h)};
  j["image"] = o.image() ? nlohmann::json{{"asset", o.image()->asset}, {"color", colour(o.image()->color)}}
                         : nlohmann::json();
  if (const eng::Text* t = o.text()) {
    j["text"] = {{"text", t->text}, {"size", rounded(t->size)}, {"color", colour(t->color)},
                 {"align", alignName(t->align)}, {"bold", t->bold}};
  } else {
    j["text"] = nullptr;
  }
  j["button"] = o.button() ? nlohmann::json{{"interactable", o.button()->interactable}, {"label", buttonLabel(o)}}
                           : nlohmann::json();
  return j;
}

TreeChanges::Diff TreeChanges::next(const eng::Engine& engine) {
  Diff diff;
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
    if (old == shown_.end() || old->second != packed)
      diff.nodes.push_back(describeNode(o, up ? up->path : std::string(), order, r.x, r.y));
    seen[&o].path = path;
    now.emplace(std::move(path), packed);
  });
  if (!diff.full)
    for (auto& [path, _] : shown_)
      if (!now.count(path)) diff.removed.push_back(path);
  shown_ = std::move(now);
  return diff;
}

}  // namespace web
