#include "engine/ads/AdvertWords.h"

namespace eng::ads {

const AdvertWords& advertWords(int dil) {
  static const AdvertWords words[] = {
      {"Reklam", "Mağazada ücretsiz", "Hemen oyna", "Ödüle ", " sn kaldı", "Ödül kazanıldı"},
      {"Ad", "Free on the store", "Play now", "Reward in ", " s", "Reward earned"},
      {"Anuncio", "Gratis en la tienda", "Juega ya", "Premio en ", " s", "Premio conseguido"},
      {"Pub", "Gratuit sur le store", "Jouer", "Récompense dans ", " s", "Récompense obtenue"},
  };
  return words[dil >= 1 && dil <= 4 ? dil - 1 : 1];
}

}  // namespace eng::ads
