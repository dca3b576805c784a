// Earned-reward notifications raised on the SDK's own thread, as a real SDK
// raises them. The thread starts with the first notification.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/ads/Courier.h"

namespace eng::ads {

namespace {

class SdkThreadCourier final : public Courier {
 public:
  ~SdkThreadCourier() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    retired_.clear();
  }

  void raise(Notification notification) override {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(notification));
      pending_.fetch_add(1, std::memory_order_relaxed);
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { deliverLoop(); });
    wake_.notify_one();
  }

  void deliver() override {
    if (pending_.load(std::memory_order_acquire) != 0) {
      std::unique_lock lock(mutex_);
      delivered_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) == 0; });
    }
    releaseRetired();
  }

 private:
  void deliverLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything was delivered
      Notification notification = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      for (const auto& handler : notification.handlers) handler(*notification.ad, notification.reward);
      lock.lock();
      retired_.push_back(std::move(notification));
      hasRetired_.store(true, std::memory_order_relaxed);
      pending_.fetch_sub(1, std::memory_order_release);
      delivered_.notify_all();
    }
  }

  void releaseRetired() {
    if (!hasRetired_.load(std::memory_order_relaxed)) return;
    std::vector<Notification> done;
    {
      std::lock_guard lock(mutex_);
      done.swap(retired_);
      hasRetired_.store(false, std::memory_order_relaxed);
    }
    // `done` goes out of scope here, on the main thread, outside the lock.
  }

  std::thread worker_;  // main thread only
  std::mutex mutex_;
  std::condition_variable wake_;       // the thread: a notification was queued, or stop
  std::condition_variable delivered_;  // waiters: the last pending one was delivered
  std::deque<Notification> queue_;
  // Delivered notifications, handed back so that the last reference to an
  // advert, and the copies of the game's handlers, are released on the main
  // thread and not on the SDK's.
  std::vector<Notification> retired_;
  bool stopping_ = false;
  // Read without the lock so that a frame with nothing pending costs one load.
  std::atomic<std::size_t> pending_{0};
  std::atomic<bool> hasRetired_{false};
};

}  // namespace

std::unique_ptr<Courier> makeSdkThreadCourier() { return std::make_unique<SdkThreadCourier>(); }

}  // namespace eng::ads
