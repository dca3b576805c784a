#pragma once
// The values a store holds in memory, by key: all of MemoryStore, and what
// SqliteStore reads from (loaded whole when it opens, kept while the disk
// refuses a write).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// Searched with a string_view: the reads of a frame build no std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
template <class T>
using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

using ValueMap = KeyMap<int32_t>;

// The store's rules on a map: a key never written reads 0; a write replaces.
inline int32_t readValue(const ValueMap& values, std::string_view key) {
  const auto found = values.find(key);
  return found == values.end() ? 0 : found->second;
}

inline void writeValue(ValueMap& values, std::string_view key, int32_t value) {
  if (const auto found = values.find(key); found != values.end()) {
    found->second = value;
  } else {
    values.emplace(std::string(key), value);
  }
}

}  // namespace eng
