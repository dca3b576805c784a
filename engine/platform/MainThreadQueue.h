#pragma once
// Work posted from other threads (the advert SDK's) to run on the main thread,
// at the engine's set point in the frame.

#include <functional>
#include <vector>

#include "engine/platform/Mutex.h"

namespace eng {

class MainThreadQueue {
 public:
  void post(std::function<void()> work) {  // any thread
    Mutex::Hold hold(mutex_);
    work_.push_back(std::move(work));
  }
  void drain() {  // main thread; work posted by this work runs at the next drain
    std::vector<std::function<void()>> now;
    {
      Mutex::Hold hold(mutex_);
      now.swap(work_);
    }
    for (auto& w : now) w();
  }

 private:
  Mutex mutex_;
  std::vector<std::function<void()>> work_;
};

}  // namespace eng
