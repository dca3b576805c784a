#include "engine/ui/FrontWords.h"

namespace eng {

namespace {
constexpr FrontWords kTR{"Tarayıcıda aç: {}", "Oyun için bir uçbirim", "en az {} hücre olmalı", "(bu uçbirim {})", "Geri", "{} altın",
                         "Oyun başka bir sekmede açık.", "Oyun artık başka bir sekmede oynanıyor.", "Burada oyna",
                         "Oynamak için telefonunu dik tut."};
constexpr FrontWords kEN{"Open in a browser: {}", "The game needs a terminal", "of at least {} cells",
                         "(this one is {})", "Back", "{} gold", "The game is open in another tab.",
                         "The game is now playing in another tab.", "Play here", "Turn your phone upright to play."};
constexpr FrontWords kES{"Ábrelo en un navegador: {}", "El juego necesita una terminal", "de al menos {} celdas",
                         "(esta tiene {})", "Atrás", "{} de oro", "El juego está abierto en otra pestaña.",
                         "El juego se está jugando ahora en otra pestaña.", "Jugar aquí",
                         "Pon el teléfono en vertical para jugar."};
constexpr FrontWords kFR{"Ouvre-le dans un navigateur : {}", "Le jeu a besoin d'un terminal",
                         "d'au moins {} cellules", "(celui-ci fait {})", "Retour", "{} or",
                         "Le jeu est ouvert dans un autre onglet.", "Le jeu se joue maintenant dans un autre onglet.",
                         "Jouer ici", "Tourne ton téléphone à la verticale pour jouer."};
}  // namespace

const FrontWords& frontWords(int dil) {
  switch (dil) {
    case 1: return kTR;
    case 3: return kES;
    case 4: return kFR;
    default: return kEN;
  }
}

std::string fillIn(std::string_view line, std::string_view what) {
  std::string out(line);
  if (auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, what);
  return out;
}

}  // namespace eng
