/*
 * Gives the spoken form of a text marked as gold.
 */
#include "engine/ui/Spoken.h"

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/FrontWords.h"

namespace eng {

void Spoken::describe(Bind<Spoken>& b) { b.field("as", &Spoken::as, {"heading", "gold"}); }

std::optional<std::string> spokenText(const Object& object, const std::string& text, Language language) {
  const Spoken* s = object.component<Spoken>();
  // A heading's words are read as they stand, so it too gives nullopt.
  if (!s || s->as != SpokenAs::Gold) return std::nullopt;
  return fillIn(frontWords(language).gold, text);
}

}  // namespace eng
