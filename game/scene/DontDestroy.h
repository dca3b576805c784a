#pragma once
// Keeps the first music object alive for the whole game; a later copy, made
// when a scene that holds one loads again, removes itself.

#include "engine/Components.h"

class DontDestroy : public eng::Component {
 public:
  static void describe(eng::Bind<DontDestroy>&) {}
  void created() override;
};
