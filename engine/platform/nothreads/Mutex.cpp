// A build without threads: everything runs on the one thread there is, so
// there is nothing to wait for.

#include "engine/platform/Mutex.h"

namespace eng {

struct Mutex::Impl {};

Mutex::Mutex() = default;
Mutex::~Mutex() = default;
void Mutex::lock() {}
void Mutex::unlock() {}

}  // namespace eng
