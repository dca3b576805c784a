// A build without threads has no SDK thread: the SDK delivers through the
// frame's notification pump whichever way it was asked for.

#include "engine/ads/Courier.h"

namespace eng::ads {

std::unique_ptr<Courier> makeSdkThreadCourier() { return nullptr; }

}  // namespace eng::ads
