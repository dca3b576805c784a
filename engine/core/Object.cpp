/*
 * Walks up an object's parents to build its path and canvas rect, finds its children and
 * components, and hands a component's delayed calls and a sound's playback to the engine.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/audio/Audio.h"

namespace eng {

Object::Object(Engine& engine, std::string name, Object* parent)
    : engine_(engine), shownChanges_(&engine.shownChanges_), name_(std::move(name)), parent_(parent) {}

Object::~Object() = default;

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Object* Object::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Rect Object::canvasRect() const {
  Rect r = rect;
  // Only positions add up: a child at x 10 in a parent at x 100 lands at x 110, its size
  // unchanged.
  for (const Object* p = parent_; p; p = p->parent_) {
    r.x += p->rect.x;
    r.y += p->rect.y;
  }
  return r;
}

Component* Object::component(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->type().name == typeName) return c.get();
  return nullptr;
}

void Component::invoke(std::string_view method, double seconds) { engine().invoke(*this, method, seconds); }

void Sound::play() {
  if (!owner) return;
  int v = owner->engine().audio().play(clip, volume, loop);
  // One-shot sounds leave `voice` as it was.
  if (loop) voice = v;
}

}  // namespace eng
