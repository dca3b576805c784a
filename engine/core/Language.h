#pragma once
// The languages the game is played in, as the engine and every front end name
// them: each table of words in the engine lists them in this order. The game
// keeps its own stored codes and maps them onto these (game/data/Dil.h), and
// tells the host which one the player has (PlayerLanguage).
//
// Like Types.h, any folder may include this; it includes nothing of the engine.

#include <optional>
#include <string_view>

namespace eng {

enum class Language { Turkish, English, Spanish, French };
inline constexpr int kLanguageCount = 4;

// The language's tag on the web (BCP 47): a page's `lang`, and what the page
// names a language by.
inline constexpr std::string_view kLanguageTags[kLanguageCount] = {"tr", "en", "es", "fr"};
constexpr std::string_view languageTag(Language l) { return kLanguageTags[static_cast<int>(l)]; }
constexpr std::optional<Language> languageOfTag(std::string_view tag) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (kLanguageTags[i] == tag) return static_cast<Language>(i);
  return std::nullopt;
}

// The entry of a table in language order.
template <class T>
constexpr const T& inLanguage(const T (&table)[kLanguageCount], Language l) {
  return table[static_cast<int>(l)];
}

// The player's language, a service of the host: the game sets it when it
// loads the stored language and when the player chooses one; front ends ask
// it what to speak. None until then (a first run, a damaged value), and
// front ends speak English meanwhile.
class PlayerLanguage {
 public:
  void set(std::optional<Language> language) { chosen_ = language; }
  std::optional<Language> chosen() const { return chosen_; }
  Language speaking() const { return chosen_.value_or(Language::English); }

 private:
  std::optional<Language> chosen_;
};

}  // namespace eng
