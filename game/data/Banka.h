// The one place that maps the saved language code to a question bank, shared
// by the level and the survival controllers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SoruSeti {
  std::vector<std::string> sorular;
  std::vector<std::string> cevaplar;
  std::vector<std::string> dogruCevaplar;
  std::vector<std::string> bilgiler;  // the fact of each entry, shown on the level's result panels
};

// 1 Turkish, 2 English, 3 Spanish, 4 French; anything else has no bank.
// Builds a fresh bank each call and hands over its arrays.
std::optional<SoruSeti> bankaYukle(int dil);

// Splits an option string at every '-'. Empty pieces are kept so that a
// malformed string shows up as the wrong number of parts instead of
// silently shifting the buttons.
std::vector<std::string> secenekleriBol(std::string_view secenekler);
