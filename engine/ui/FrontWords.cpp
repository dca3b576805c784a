/*
 * Keeps the front ends' own words as one constant table a language and hands out the table asked
 * for. A caller takes a line from it and, where the line has a "{}", passes it through fillIn()
 * with the number or address. The tables are constants, so the reference and its texts stay valid
 * for the whole run.
 */
#include "engine/ui/FrontWords.h"

namespace eng {

namespace {
// The texts fill FrontWords by position, in the order its fields are declared. The fields are all
// const char*, so two swapped lines still compile; a field added in the middle needs its text at
// the same place in each table.
constexpr FrontWords kTR{"Tarayıcıda aç: {}", "Oyun için bir uçbirim", "en az {} hücre olmalı", "(bu uçbirim {})",
                         "REKLAM", "{} sn sonra kapatabilirsin", "Kapatmak için Enter'a bas",
                         "Esc ödülsüz kapatır", "Geç", "Geri", "{} altın",
                         "Oyun başka bir sekmede açık.", "Oyun artık başka bir sekmede oynanıyor.", "Burada oyna",
                         "Güle güle!", "Yeniden oyna", "Oynamak için telefonunu dik tut."};
constexpr FrontWords kEN{"Open in a browser: {}", "The game needs a terminal", "of at least {} cells",
                         "(this one is {})", "ADVERTISEMENT", "You can close this in {} s",
                         "Press Enter to close", "Esc closes it without the reward", "Skip", "Back", "{} gold",
                         "The game is open in another tab.", "The game is now playing in another tab.", "Play here",
                         "Goodbye!", "Play again", "Turn your phone upright to play."};
constexpr FrontWords kES{"Ábrelo en un navegador: {}", "El juego necesita una terminal", "de al menos {} celdas",
                         "(esta tiene {})", "ANUNCIO", "Puedes cerrarlo en {} s", "Pulsa Intro para cerrar",
                         "Esc lo cierra sin el premio", "Saltar", "Atrás", "{} de oro",
                         "El juego está abierto en otra pestaña.", "El juego se está jugando ahora en otra pestaña.",
                         "Jugar aquí", "¡Hasta pronto!", "Volver a jugar", "Pon el teléfono en vertical para jugar."};
constexpr FrontWords kFR{"Ouvre-le dans un navigateur : {}", "Le jeu a besoin d'un terminal",
                         "d'au moins {} cellules", "(celui-ci fait {})", "PUBLICITÉ",
                         "Tu peux le fermer dans {} s", "Appuie sur Entrée pour fermer",
                         "Échap le ferme sans la récompense", "Passer", "Retour", "{} or",
                         "Le jeu est ouvert dans un autre onglet.", "Le jeu se joue maintenant dans un autre onglet.",
                         "Jouer ici", "Au revoir !", "Rejouer", "Tourne ton téléphone à la verticale pour jouer."};
}  // namespace

const FrontWords& frontWords(Language language) {
  // A language counted in kLanguageCount but not listed here would leave a null pointer for the
  // line below to follow.
  static const FrontWords* const words[kLanguageCount] = {&kTR, &kEN, &kES, &kFR};
  return *inLanguage(words, language);
}

std::string fillIn(std::string_view line, std::string_view what) {
  std::string out(line);
  // Only the first "{}" is replaced: "{} gold" with "100" gives "100 gold". A line without one
  // comes back unchanged.
  if (auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, what);
  return out;
}

}  // namespace eng
