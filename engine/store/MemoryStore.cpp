/*
 * Keeps values in a map in memory with no file behind it, so they last only as long as the Impl
 * that holds them.
 */
#include <string_view>

#include "engine/store/Store.h"
#include "engine/store/ValueMap.h"

namespace eng {

struct MemoryStore::Impl {
  ValueMap values;
  bool standsIn = false;
};

MemoryStore::MemoryStore() : impl_(std::make_shared<Impl>()) {}

std::unique_ptr<MemoryStore> MemoryStore::standIn() {
  auto store = std::make_unique<MemoryStore>();
  store->impl_->standsIn = true;
  return store;
}

// True for a store made directly, false for one from standIn(), whatever has been written.
bool MemoryStore::saving() const { return !impl_->standsIn; }

int32_t MemoryStore::read(std::string_view key) { return readValue(impl_->values, key); }

void MemoryStore::write(std::string_view key, int32_t value) { writeValue(impl_->values, key, value); }

}  // namespace eng
