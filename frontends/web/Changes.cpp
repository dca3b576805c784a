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
  std::map<const eng::Object*, int> shownChildren;  // how many of each parent's children were visited
  std::map<const eng::Object*, std::string> paths;
  int roots = 0;
  eng::forEachShown(engine, [&](const eng::Object& o, const eng::Rect& r) {
    const eng::Object* parent = o.parent();
    const std::string parentPath = parent ? paths[parent] : std::string();
    const int order = parent ? shownChildren[parent]++ : roots++;
    nlohmann::json node = describeNode(o, parentPath, order, r.x, r.y);
    std::string path = node["path"].get<std::string>();
    std::string text = node.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    paths[&o] = path;
    auto old = shown_.find(path);
    if (old == shown_.end() || old->second != text) diff.nodes.push_back(std::move(node));
    now.emplace(std::move(path), std::move(text));
  });
  if (!diff.full)
    for (auto& [path, _] : shown_)
      if (!now.count(path)) diff.removed.push_back(path);
  shown_ = std::move(now);
  return diff;
}

}  // namespace web
