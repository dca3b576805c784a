/*
 * Searches the authored scene tree once for the object holding each play controller, then turns
 * the saved path into a live component whenever asked. `build` must succeed before `find` is of
 * use: it resolves types and fields through the registry and stores one path per scene. `find`
 * picks the path by the engine's current scene index and walks to the component afresh, keeping no
 * object pointer between calls.
 */
#include "soak/SceneMap.h"

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/SceneFile.h"

namespace soak {

namespace {

// The path of the first object (depth-first) that carries a component of `type`.
std::string pathOf(const std::vector<eng::ObjectDesc>& objects, const eng::TypeInfo* type) {
  // A `std::function` rather than `auto`, because the lambda calls itself by name for the
  // children.
  std::function<std::string(const eng::ObjectDesc&, const std::string&)> walk =
      [&](const eng::ObjectDesc& o, const std::string& parent) -> std::string {
    const std::string path = parent.empty() ? o.name : parent + "/" + o.name;
    for (auto& c : o.components)
      if (c.type == type) return path;
    for (auto& child : o.children)
      if (auto found = walk(child, path); !found.empty()) return found;
    return {};
  };
  for (auto& o : objects)
    if (auto found = walk(o, ""); !found.empty()) return found;
  return {};
}

void resolve(Controller& c, const char* typeName) {
  c.type = eng::registry().find(typeName);
  if (!c.type) return;
  c.kacSoruSorduk = c.type->field("kacSoruSorduk");
  c.skor = c.type->field("skor");
  c.kacinciSoru = c.type->field("kacinciSoru");
  c.dogruCevaplar = c.type->field("dogruCevaplar");
  c.sorulanSorular = c.type->field("sorulanSorular");
  c.level = c.type->field("level");
  c.altinSayisi = c.type->field("altinSayisi");
}

}  // namespace

bool SceneMap::build(const std::string& sceneDir, std::string& error) {
  auto scenes = eng::loadSceneTable(sceneDir, eng::registry(), error);
  if (!scenes) return false;
  resolve(level_, "SoruKontrol");
  resolve(survival_, "Survival");
  for (auto& s : *scenes) {
    // An empty path is pushed even where nothing is found, so that position i in `paths` stays
    // scene i.
    level_.paths.push_back(level_.type ? pathOf(s.desc->objects, level_.type) : "");
    survival_.paths.push_back(survival_.type ? pathOf(s.desc->objects, survival_.type) : "");
  }
  return true;
}

eng::Component* SceneMap::find(const eng::Engine& engine, const Controller& which) const {
  const int i = engine.sceneIndex();
  // The type test comes first; the index is checked at both ends before it selects a path.
  if (!which.type || i < 0 || i >= static_cast<int>(which.paths.size()) || which.paths[i].empty()) return nullptr;
  eng::Object* o = engine.find(which.paths[i]);
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (&c->type() == which.type) return c.get();
  return nullptr;
}

}  // namespace soak
