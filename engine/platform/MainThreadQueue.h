#pragma once
// Work posted from other threads (the advert SDK's) to run on the main thread,
// at the engine's set point in the frame.

#include <atomic>
#include <functional>
#include <vector>

#include "engine/platform/Mutex.h"

namespace eng {

class MainThreadQueue {
 public:
  void post(std::function<void()> work) {  // any thread
    Mutex::Hold hold(mutex_);
    work_.push_back(std::move(work));
    pending_.store(true, std::memory_order_release);
  }
  bool pending() const { return pending_.load(std::memory_order_acquire); }  // work waits for the next drain
  void drain() {  // main thread; work posted by this work runs at the next drain
    // Nearly every frame finds nothing posted: it looks without the lock.
    if (pending_.load(std::memory_order_acquire)) drainPosted();
  }

 private:
  // Kept out of line, so that the look every frame takes stays small enough
  // to be inlined into the frame.
  [[gnu::noinline]] void drainPosted() {
    std::vector<std::function<void()>> now;
    {
      Mutex::Hold hold(mutex_);
      now.swap(work_);
      pending_.store(false, std::memory_order_relaxed);
    }
    for (auto& w : now) w();
  }

  Mutex mutex_;
  std::vector<std::function<void()>> work_;
  std::atomic<bool> pending_{false};  // work_ holds something; set and cleared under the lock
};

}  // namespace eng
