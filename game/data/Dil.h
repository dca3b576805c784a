#pragma once
// The text of a label in the stored language, for components that write
// their own localised texts (the way UILang picks one of its four).

#include <string>

// 1 Turkish, 2 English, 3 Spanish, 4 French; nullptr for any other code, so
// the caller keeps the authored text.
inline const std::string* dilMetni(int dil, const std::string& TR, const std::string& EN, const std::string& ES,
                                   const std::string& FR) {
  switch (dil) {
    case 1: return &TR;
    case 2: return &EN;
    case 3: return &ES;
    case 4: return &FR;
    default: return nullptr;
  }
}
