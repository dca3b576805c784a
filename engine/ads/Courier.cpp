#include "engine/ads/Courier.h"

#include <deque>
#include <utility>

namespace eng::ads {

namespace {

class QueuedCourier final : public Courier {
 public:
  ~QueuedCourier() override { QueuedCourier::deliver(); }

  void raise(Notification notification) override { queue_.push_back(std::move(notification)); }

  void deliver() override {
    // One at a time, so a notification raised by a handler is delivered in
    // the same pump, after the ones before it.
    while (!queue_.empty()) {
      Notification notification = std::move(queue_.front());
      queue_.pop_front();
      for (const auto& handler : notification.handlers) handler(*notification.ad, notification.reward);
    }
  }

 private:
  std::deque<Notification> queue_;
};

}  // namespace

std::unique_ptr<Courier> makeQueuedCourier() { return std::make_unique<QueuedCourier>(); }

}  // namespace eng::ads
