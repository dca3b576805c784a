#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/store/Store.h"

namespace eng {

namespace {

// Lets the map be searched with a string_view without building a std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

}  // namespace

struct MemoryStore::Impl {
  std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> values;
  bool standsIn = false;
};

MemoryStore::MemoryStore() : impl_(std::make_shared<Impl>()) {}

std::unique_ptr<MemoryStore> MemoryStore::standIn() {
  auto store = std::make_unique<MemoryStore>();
  store->impl_->standsIn = true;
  return store;
}

bool MemoryStore::saving() const { return !impl_->standsIn; }

int32_t MemoryStore::read(std::string_view key) {
  auto found = impl_->values.find(key);
  return found == impl_->values.end() ? 0 : found->second;
}

void MemoryStore::write(std::string_view key, int32_t value) {
  auto found = impl_->values.find(key);
  if (found == impl_->values.end()) {
    impl_->values.emplace(std::string(key), value);
  } else {
    found->second = value;
  }
}

}  // namespace eng
