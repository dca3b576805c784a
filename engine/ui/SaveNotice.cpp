#include "engine/ui/SaveNotice.h"

#include "engine/store/Store.h"

namespace eng {

namespace {
// The store key of the chosen language; the game's own, read here so that the
// notice speaks the player's language on every front end.
constexpr std::string_view kLanguageKey = "dil";
}  // namespace

std::string_view saveNoticeText(int languageCode) {
  switch (languageCode) {
    case 1:
      return "İlerleme kaydedilemiyor: oyunu kapatırsan son değişiklikler kaybolur";
    case 3:
      return "No se puede guardar el progreso: si cierras el juego, se perderán los últimos cambios";
    case 4:
      return "Impossible d'enregistrer la progression : si tu quittes le jeu, les derniers changements seront perdus";
    default:
      return "Progress cannot be saved: if you close the game, the latest changes will be lost";
  }
}

std::string_view saveNotice(Store& store) {
  if (store.saving()) return {};
  return saveNoticeText(store.read(kLanguageKey));
}

}  // namespace eng
