/*
 * Shows a label in the player's language, picked from four authored strings when the scene starts.
 */
#include "game/menus/UILang.h"

#include "game/data/Dil.h"
#include "game/data/Keys.h"

void UILang::sceneStart() {
  // The arguments stand in code order: Turkish 1, English 2, Spanish 3, French 4.
  const std::string* metin = dilMetni(engine().store().read(anahtar::dil), TR, EN, ES, FR);
  if (!metin) return;
  if (auto* t = object().text()) t->text = *metin;
}

void UILang::describe(eng::Bind<UILang>& b) {
  b.field("EN", &UILang::EN).field("ES", &UILang::ES).field("FR", &UILang::FR).field("TR", &UILang::TR);
}
ENG_COMPONENT(UILang, "UILang")
