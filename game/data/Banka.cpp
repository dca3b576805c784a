/*
 * Builds the question bank of a language code by moving the arrays out of a temporary bank object,
 * and cuts option strings into their pieces.
 */
#include "game/data/Banka.h"

#include <utility>

#include "game/data/ScEN.h"
#include "game/data/ScES.h"
#include "game/data/ScFR.h"
#include "game/data/ScTR.h"

namespace {

template <class Banka>
SoruSeti tasi() {
  Banka banka;
  return {std::move(banka.Sorular), std::move(banka.Cevaplar), std::move(banka.DogruCevaplar),
          std::move(banka.Bilgiler)};
}

}  // namespace

std::optional<SoruSeti> bankaYukle(int dil) {
  switch (dil) {
    case 1:
      return tasi<ScTR>();
    case 2:
      return tasi<ScEN>();
    case 3:
      return tasi<ScES>();
    case 4:
      return tasi<ScFR>();
    default:
      return std::nullopt;
  }
}

std::vector<std::string> secenekleriBol(std::string_view secenekler) {
  std::vector<std::string> parcalar;
  while (true) {
    // "x-y-" gives "x", "y" and ""; with no '-' left, substr takes the whole rest and the loop
    // ends.
    const auto tire = secenekler.find('-');
    parcalar.emplace_back(secenekler.substr(0, tire));
    if (tire == std::string_view::npos) return parcalar;
    secenekler.remove_prefix(tire + 1);
  }
}
