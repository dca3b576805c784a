#pragma once
// Inside the advert SDK: how a raised earned-reward notification reaches its
// handlers. Two ways, chosen when the SDK is made:
// - on the SDK's own thread, as a real SDK does (threads/SdkThreadCourier.cpp);
// - thread-free: kept in a queue until the frame's notification pump
//   (Sdk::waitForNotifications) calls the handlers on the main thread.
// Either way a notification is never delivered inside the call that raised it.

#include <memory>
#include <vector>

#include "engine/ads/Ads.h"

namespace eng::ads {

// One earned reward on its way to the handlers. It carries its own copy of the
// handler list, so delivering it never reads the advert's list while the game
// might be changing it.
struct Notification {
  std::shared_ptr<Ad> ad;
  Reward reward;
  std::vector<RewardedAd::RewardHandler> handlers;
};

class Courier {
 public:
  virtual ~Courier() = default;  // delivers what is still pending, then stops
  virtual void raise(Notification notification) = 0;  // main thread; returns at once
  // Main thread: returns once every raised notification has reached its
  // handlers, and the delivered ones (their adverts, the copies of the
  // handlers) are released here, on the main thread.
  virtual void deliver() = 0;
};

std::unique_ptr<Courier> makeQueuedCourier();
// nullptr in a build without threads.
std::unique_ptr<Courier> makeSdkThreadCourier();

}  // namespace eng::ads
