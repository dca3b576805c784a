#pragma once
// Work posted from other threads (the advert SDK's) to run on the main thread,
// at the engine's set point in the frame.

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
 public:
  void post(std::function<void()> work) {  // any thread
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  void drain() {  // main thread
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex_);
      now.swap(work_);
    }
    for (auto& w : now) w();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> work_;
};

}  // namespace eng
