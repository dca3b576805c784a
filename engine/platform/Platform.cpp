/*
 * Queues requests in order for take(); an address also goes to doOpen at once, while the quit flag
 * outlasts take().
 */
#include "engine/platform/Platform.h"

namespace eng {

void Platform::openAddress(const std::string& address) {
  pending_.push_back({Request::Open, address});
  doOpen(address);
}

void Platform::quit() {
  quit_ = true;
  pending_.push_back({Request::Quit, {}});
}

std::vector<Platform::Request> Platform::take() {
  std::vector<Request> out;
  out.swap(pending_);
  return out;
}

}  // namespace eng
