#pragma once
// The base of every component. The engine calls a component at these moments:
//
//   created()    once, right after its scene's objects were made. Every object
//                of the scene (and every object that survived from the last
//                scene) exists and every scene-set field is filled; other
//                components of the scene may not have had created() yet.
//   sceneStart() once, after every component of the scene had created().
//   frame()      every frame while its object is shown in the hierarchy.
//   tapped()     when the player taps its object's button and the button is
//                interactable (after the button's click bindings ran).
//
// Components on hidden objects get created() and sceneStart() too, so a
// hidden panel is ready (localised, wired) before it is first shown.
// A component reaches every service through engine(): there are no globals.

#include <limits>
#include <string_view>

namespace eng {

class Engine;
class Object;
struct TypeInfo;

class Component {
 public:
  virtual ~Component() = default;

  virtual void created() {}
  virtual void sceneStart() {}
  virtual void frame() {}
  virtual void tapped() {}

  // How long, in game seconds, frame() would change nothing if nothing else
  // happened meanwhile (no input, no delayed call, no advert's news, no other
  // component's change): 0 when the next frame may change something, as for
  // any component that steps and does not say otherwise; kForever when its
  // frame only answers what others change. A front end with nothing to draw
  // sleeps that long (Engine::idleFor).
  virtual double idleFor() const { return 0; }
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  Object& object() const { return *object_; }
  Engine& engine() const { return *engine_; }
  const TypeInfo& type() const { return *type_; }

 protected:
  // Runs one of this component's delayed-call methods, by the name in its type
  // table, once after `seconds` of game time, unless the scene is left first.
  // A name missing from the table is a programming error and stops the game.
  void invoke(std::string_view method, double seconds);

 private:
  friend class SceneBuilder;
  Object* object_ = nullptr;
  Engine* engine_ = nullptr;  // its object's engine, kept here: every step reaches it
  const TypeInfo* type_ = nullptr;
};

}  // namespace eng
