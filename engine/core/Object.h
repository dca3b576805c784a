#pragma once
// An object of a scene: a name unique among its siblings, an optional tag,
// shown or hidden, a rect on the 1080x1920 canvas relative to its parent, its
// widgets, its components and its children (in drawing order).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/core/Widgets.h"

namespace eng {

class Engine;

class Object {
 public:
  Object(Engine& engine, std::string name, Object* parent);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  std::string path() const;  // "Canvas/Answers/A"

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const {  // shown, and every parent shown
    for (const Object* o = this; o; o = o->parent_)
      if (!o->active_) return false;
    return true;
  }
  // Inlined even where the module is built for size: components show or
  // hide their panels in every frame, and a call costs more than this.
  [[gnu::always_inline]] void setActive(bool shown) {
    if (active_ == shown) return;
    active_ = shown;
    ++*shownChanges_;  // the engine's frame asks activeInHierarchy() again
  }

  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t index) const;  // nullptr past the end
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

  Rect rect;                // relative to the parent
  Rect canvasRect() const;  // absolute on the canvas

  Image* image() const { return image_.get(); }
  Text* text() const { return text_.get(); }
  Button* button() const { return button_.get(); }
  Sound* sound() const { return sound_.get(); }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* component(std::string_view typeName) const;
  template <class T>
  T* component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  bool destroyRequested() const { return destroyRequested_; }
  bool survivesLoads() const { return survives_; }

 private:
  friend class Engine;
  friend class SceneBuilder;

  Engine& engine_;
  uint64_t* shownChanges_;  // the engine's count of shown/hidden changes
  std::string name_;
  std::string tag_;
  Object* parent_;
  bool active_ = true;
  bool destroyRequested_ = false;
  bool survives_ = false;
  std::unique_ptr<Image> image_;
  std::unique_ptr<Text> text_;
  std::unique_ptr<Button> button_;
  std::unique_ptr<Sound> sound_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<Object>> children_;
};

}  // namespace eng
