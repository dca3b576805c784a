#include "engine/core/TypeInfo.h"
#include "engine/ui/Announce.h"
#include "engine/ui/BackControl.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Keyframes.h"
#include "engine/ui/Spoken.h"

namespace eng {

// The components the engine itself offers to scenes. They are put in the
// table when it is made, not by a static registration: the engine is a
// static library, and the linker would drop an object file nothing calls.
void registerEngineComponents(Registry& into) {
  registerComponent<Keyframes>("Keyframes", into);
  registerComponent<Focus>("Focus", into);
  registerComponent<BackControl>("BackControl", into);
  registerComponent<Spoken>("Spoken", into);
  registerComponent<Announce>("Announce", into);
}

}  // namespace eng
