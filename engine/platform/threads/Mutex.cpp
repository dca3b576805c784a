/*
 * Backs Mutex with a std::mutex, so a thread already holding it must not lock it again.
 */
#include "engine/platform/Mutex.h"

#include <mutex>

namespace eng {

struct Mutex::Impl {
  std::mutex mutex;
};

Mutex::Mutex() : impl_(std::make_unique<Impl>()) {}
Mutex::~Mutex() = default;
void Mutex::lock() { impl_->mutex.lock(); }
void Mutex::unlock() { impl_->mutex.unlock(); }

}  // namespace eng
