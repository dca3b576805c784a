/*
 * Keeps the advert's texts in one static table and returns a reference to a row, which stays valid
 * between calls. Strings fill AdvertWords by position, so a new field needs its string at the same
 * place in each row.
 */
#include "engine/ads/AdvertWords.h"

namespace eng::ads {

const AdvertWords& advertWords(Language language) {
  static const AdvertWords words[kLanguageCount] = {
      {"Reklam", "Mağazada ücretsiz", "Hemen oyna", "Ödüle ", " sn kaldı", "Ödül kazanıldı", "Kapat"},
      {"Ad", "Free on the store", "Play now", "Reward in ", " s", "Reward earned", "Close"},
      {"Anuncio", "Gratis en la tienda", "Juega ya", "Premio en ", " s", "Premio conseguido", "Cerrar"},
      {"Pub", "Gratuit sur le store", "Jouer", "Récompense dans ", " s", "Récompense obtenue", "Fermer"},
  };
  return inLanguage(words, language);
}

}  // namespace eng::ads
