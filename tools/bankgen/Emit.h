// Turns a checked bank file into the C++ bank class the game compiles in.
#pragma once

#include <string>
#include <string_view>

#include "tools/bankgen/Reader.h"

namespace bankgen {

// A C++ string literal, quotes included. UTF-8 passes through byte for byte
// so the generated source stays readable; only what C++ would misread is
// escaped.
std::string cppLiteral(std::string_view text);

// Header and source of `className` (e.g. ScTR), to be written as
// game/data/<className>.h and .cpp under the generated directory.
std::string emitHeader(std::string_view className, const BankFile& bank);
std::string emitSource(std::string_view className, const BankFile& bank);

}  // namespace bankgen
