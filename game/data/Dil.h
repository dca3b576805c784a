#pragma once
// The player's language as the game stores it under "dil": 1 Turkish,
// 2 English, 3 Spanish, 4 French, and 0 (or anything else) while none is
// chosen. The game loads it at every scene start and stores it when the
// player chooses one; both times the host is told, so what the front ends
// say themselves (the save notice, the advert, a screen reader's words)
// follows the game.

#include <optional>
#include <string>

#include "engine/core/Language.h"

namespace eng {
class Engine;
}

// The engine's language of a stored code; none for any code but 1..4.
constexpr std::optional<eng::Language> dilDili(int dil) {
  constexpr eng::Language kodlar[] = {eng::Language::Turkish, eng::Language::English, eng::Language::Spanish,
                                      eng::Language::French};
  if (dil < 1 || dil > 4) return std::nullopt;
  return kodlar[dil - 1];
}

// The text of a label in the stored language, for components that write
// their own localised texts (the way UILang picks one of its four); nullptr
// for a code that names no language, so the caller keeps the authored text.
inline const std::string* dilMetni(int dil, const std::string& TR, const std::string& EN, const std::string& ES,
                                   const std::string& FR) {
  const std::string* metinler[eng::kLanguageCount] = {&TR, &EN, &ES, &FR};
  const auto dili = dilDili(dil);
  return dili ? eng::inLanguage(metinler, *dili) : nullptr;
}

// Reads the stored language and tells the host; returns the stored code.
int dilYukle(eng::Engine& engine);
// Stores the player's choice and tells the host.
void dilSec(eng::Engine& engine, int dil);
