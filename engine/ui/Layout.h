#pragma once
// What front ends share about putting the canvas on a screen: the walk over
// what is shown, in drawing order, and the letterbox that keeps the camera's
// aspect whatever the window's shape.

#include <functional>

#include "engine/core/Types.h"

namespace eng {

class Engine;
class Object;

// Visits every object shown in the hierarchy, parents before children, siblings
// in drawing order (later ones on top), with its rect on the canvas.
void forEachShown(const Engine& engine, const std::function<void(const Object&, const Rect&)>& visit);

// The largest rect of the given aspect (width / height) centred in a screen of
// width x height; an aspect of 0 or less fills the screen.
Rect letterbox(float width, float height, float aspect);

// Maps a point on the screen into the canvas through the letterbox `box`.
Vec2 screenToCanvas(Vec2 screen, const Rect& box);
// Maps a canvas rect onto the screen through the letterbox `box`.
Rect canvasToScreen(const Rect& canvas, const Rect& box);

}  // namespace eng
