#pragma once
// A lock for the few places that other threads reach (the log, the main-thread
// queue), without <mutex> in a header that most of the game includes. A build
// for a target without threads links a version that does nothing.
//
//   Mutex mutex_;
//   Mutex::Hold hold(mutex_);   // held until the end of the scope

#include <memory>

namespace eng {

class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock();
  void unlock();

  class Hold {
   public:
    explicit Hold(Mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~Hold() { mutex_.unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Mutex& mutex_;
  };

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
