#pragma once
// The gold balance on a text label outside a level (the menu, the market):
// the stored "altin", written when the scene starts and again every frame, so
// a reward earned in the market shows as soon as it is stored. A store that
// counts its writes is read again only after one.

#include <cstdint>

#include "engine/Components.h"

class AltınSayacı : public eng::Component {
 public:
  static void describe(eng::Bind<AltınSayacı>& b);
  void sceneStart() override { yaz(); }
  void frame() override { yaz(); }
  double idleFor() const override;  // until something writes the store

 private:
  void yaz();
  int32_t gösterilen_ = 0;
  bool yazıldı_ = false;
  eng::StoreWatch izleme_;  // whether "altin" may have changed since it was last read
};
