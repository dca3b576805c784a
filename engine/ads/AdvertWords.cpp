#include "engine/ads/AdvertWords.h"

namespace eng::ads {

const AdvertWords& advertWords(int dil) {
  static const AdvertWords words[] = {
      {"Reklam", "Mağazada ücretsiz", "Hemen oyna", "Ödüle ", " sn kaldı", "Ödül kazanıldı", "Kapat"},
      {"Ad", "Free on the store", "Play now", "Reward in ", " s", "Reward earned", "Close"},
      {"Anuncio", "Gratis en la tienda", "Juega ya", "Premio en ", " s", "Premio conseguido", "Cerrar"},
      {"Pub", "Gratuit sur le store", "Jouer", "Récompense dans ", " s", "Récompense obtenue", "Fermer"},
  };
  return words[dil >= 1 && dil <= 4 ? dil - 1 : 1];
}

}  // namespace eng::ads
