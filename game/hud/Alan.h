#pragma once
// Reads a field of another component through its type table, the way the
// driver's `field` command does. The notes on screen (the correct option, the
// finished panel's lines) follow what a play controller already keeps, without
// the controller knowing about them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Components.h"

namespace alan {

// The first component of `o` whose type has every one of these fields.
const eng::Component* sahibi(const eng::Object* o, const std::vector<std::string_view>& alanlar);

std::optional<long long> sayi(const eng::Component& c, std::string_view ad);
std::vector<std::string> metinler(const eng::Component& c, std::string_view ad);

}  // namespace alan
