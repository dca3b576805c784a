#pragma once
// The widgets an object can carry: at most one of each. They hold what the
// front ends draw and what the game reads and writes (texts, colours, the
// interactable flag). Each knows the object that owns it.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class Object;
class Component;
struct ActionInfo;

struct Image {
  Object* owner = nullptr;
  Color color;
  std::string asset;  // image asset name, e.g. "butonBg"; empty: a plain colour fill
};

enum class Align { Left, Centre, Right };

struct Text {
  Object* owner = nullptr;
  std::string text;  // UTF-8
  float size = 56;   // glyph height in canvas units
  Color color{1, 1, 1, 1};
  Align align = Align::Centre;
  bool bold = false;
};

// One click binding: a method of a component in the scene, with its argument.
struct Binding {
  Component* target = nullptr;
  const ActionInfo* action = nullptr;
  std::variant<std::monostate, int, std::string> arg;
};

struct Button {
  Object* owner = nullptr;
  bool interactable = true;  // a non-interactable button takes the tap and does nothing
  std::vector<Binding> onClick;
};

// A sound source: a clip played on request (and, for music, from the start).
struct Sound {
  Object* owner = nullptr;
  std::string clip;   // asset path under content/ or the generated assets, e.g. "sounds/click.wav"
  float volume = 1;   // of this source; the listener volume scales it
  bool loop = false;
  bool playOnStart = false;  // starts when its object is made by a scene load
  int voice = -1;            // the playing voice of a looping source, -1 when none

  void play();  // through the owner's engine
};

}  // namespace eng
