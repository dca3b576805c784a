/*
 * Holds the program's one list of saved keys, set through declareSavedKeys and read through
 * savedKeys.
 */
#include "engine/core/Assert.h"
#include "engine/store/Store.h"

namespace eng {

namespace {
std::vector<std::string_view>& keys() {
  static std::vector<std::string_view> declared;
  return declared;
}
}  // namespace

const std::vector<std::string_view>& savedKeys() { return keys(); }

bool declareSavedKeys(std::span<const std::string_view> declared) {
  ENG_ASSERT(keys().empty(), "the saved keys are declared twice");
  // Copies the views, not their characters: the key text must outlive the list.
  keys().assign(declared.begin(), declared.end());
  return true;
}

}  // namespace eng
