#pragma once
// What the soak knows of the scenes before it plays: where each scene keeps
// its play controller (`SoruKontrol` in level play, `Survival` in a survival
// run), found in the scene files, and the controllers' fields, read through
// their type tables as the driver's `field` command reads them. Looking the
// controller up by path each time is cheap and never holds on to an object
// that a scene load has destroyed.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

namespace soak {

// A play controller's type and the fields the soak reads, resolved once.
struct Controller {
  const eng::TypeInfo* type = nullptr;  // null: the game has no such component
  const eng::FieldInfo* kacSoruSorduk = nullptr;
  const eng::FieldInfo* skor = nullptr;
  const eng::FieldInfo* kacinciSoru = nullptr;
  const eng::FieldInfo* dogruCevaplar = nullptr;
  const eng::FieldInfo* sorulanSorular = nullptr;  // level game only
  const eng::FieldInfo* level = nullptr;           // level game only
  const eng::FieldInfo* altinSayisi = nullptr;     // level game only
  std::vector<std::string> paths;                  // by scene index; "" where none

  // An integer field's value; `otherwise` when the field is missing.
  static int integer(const eng::Component& c, const eng::FieldInfo* f, int otherwise = -1) {
    if (!f) return otherwise;
    const eng::FieldValue v = f->get(c);
    const int32_t* n = std::get_if<int32_t>(&v);
    return n ? *n : otherwise;
  }
  // A list field's value; empty when the field is missing or holds another type.
  template <class V>
  static std::vector<V> list(const eng::Component& c, const eng::FieldInfo* f) {
    if (!f) return {};
    eng::FieldValue v = f->get(c);
    auto* l = std::get_if<std::vector<V>>(&v);
    return l ? std::move(*l) : std::vector<V>();
  }
};

class SceneMap {
 public:
  // Reads the scene table in `sceneDir`; false with `error` set if it cannot.
  bool build(const std::string& sceneDir, std::string& error);

  const Controller& levelGame() const { return level_; }
  const Controller& survivalRun() const { return survival_; }
  // The controller's component in the current scene, or nullptr.
  eng::Component* find(const eng::Engine& engine, const Controller& which) const;

 private:
  Controller level_, survival_;
};

}  // namespace soak
