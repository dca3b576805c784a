#pragma once
// The app's icons for the home screen and the browser tab's favicon: the
// gold gun-barrel emblem on the game's dark ground. A plain icon is a rounded
// square on a clear ground; a maskable one is ground to the edge, with the
// emblem inside the middle 80 % circle that every launcher's mask keeps.

#include <cstdint>
#include <vector>

namespace imagegen {

struct Icon {
  int size;
  bool maskable;
  const char* file;  // written as icons/<file>
};

inline constexpr Icon kIcons[] = {
    {192, false, "icon-192.png"},
    {512, false, "icon-512.png"},
    {512, true, "icon-maskable-512.png"},
    {32, false, "favicon-32.png"},
};

// Row-major RGBA, straight alpha, size x size.
std::vector<uint8_t> drawIcon(const Icon& icon);

// The share of the icon's side the emblem spans.
double emblemShare(bool maskable);

}  // namespace imagegen
