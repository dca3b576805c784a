#pragma once
// A build without threads has no std::mutex. Until the engine's shared headers
// stop locking, the module's single thread locks with this one, which does
// nothing (std::lock_guard is there already).
#include <mutex>
namespace std {
inline namespace __2 {
struct mutex {
  void lock() {}
  void unlock() {}
  bool try_lock() { return true; }
};
}  // namespace __2
}  // namespace std
