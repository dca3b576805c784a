#pragma once
// The on-screen back control, for platforms without a back button of their
// own (the desktop window, the web page), so a player with only a mouse or a
// finger can leave a scene the way the back key does. A scene puts it on a
// button in every scene where the back key leads somewhere:
//
//   {"name": "Geri", "button": {}, "components": [{"type": "BackControl"}], ...}
//
// It takes its place in the top-left corner (kBackControlRect, the same on
// every front end, so scenes keep that corner free), and a tap on it is the
// back key going down in that frame: it leads exactly where the key leads.
// Where the platform has a back key of its own (Platform::hasBackKey: the
// terminal, a phone) it hides itself.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace eng {

template <class T>
class Bind;

// On the canvas: clear of the screen's edge, large enough for a fingertip.
inline constexpr Rect kBackControlRect{24, 36, 132, 132};

class BackControl : public Component {
 public:
  static void describe(Bind<BackControl>& b);
  void created() override;
  void tapped() override;
};

}  // namespace eng
