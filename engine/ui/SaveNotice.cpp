/*
 * Chooses the text to show while the store cannot save.
 */
#include "engine/ui/SaveNotice.h"

#include "engine/store/Store.h"

namespace eng {

std::string_view saveNoticeText(Language language) {
  // One text a language, in the same order as the tables in frontWords(): Turkish, English,
  // Spanish, French.
  static constexpr std::string_view kText[kLanguageCount] = {
      "İlerleme kaydedilemiyor: oyunu kapatırsan son değişiklikler kaybolur",
      "Progress cannot be saved: if you close the game, the latest changes will be lost",
      "No se puede guardar el progreso: si cierras el juego, se perderán los últimos cambios",
      "Impossible d'enregistrer la progression : si tu quittes le jeu, les derniers changements seront perdus",
  };
  return inLanguage(kText, language);
}

std::string_view saveNotice(const Store& store, Language language) {
  // An empty view means there is nothing to show.
  return store.saving() ? std::string_view() : saveNoticeText(language);
}

}  // namespace eng
