/*
 * Applies the fixed portrait aspect to the camera at scene start.
 */
#include "game/scene/Kamera.h"


void Kamera::sceneStart() { engine().setCameraAspect(kEnBoy); }
ENG_COMPONENT(Kamera, "Kamera")
