#pragma once
// What the window's caches share: an entry remembers the frame it was last
// drawn in, and one not drawn for a number of frames is dropped, so sizes or
// texts that change every frame (an animated image, the clock) do not pile up.

#include <cstdint>
#include <map>

namespace window {

// The entry of `key`, marked as drawn in `frame`; nullptr when there is none.
template <class Key, class Entry>
Entry* findDrawn(std::map<Key, Entry>& entries, const Key& key, uint64_t frame) {
  auto it = entries.find(key);
  if (it == entries.end()) return nullptr;
  it->second.used = frame;
  return &it->second;
}

// Drops, through `release`, every entry not drawn in the last `keepFrames`.
template <class Key, class Entry, class Release>
void dropUndrawn(std::map<Key, Entry>& entries, uint64_t frame, uint64_t keepFrames, Release release) {
  if (frame < keepFrames) return;
  const uint64_t oldest = frame - keepFrames;
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.used >= oldest) {
      ++it;
      continue;
    }
    release(it->second);
    it = entries.erase(it);
  }
}

}  // namespace window
