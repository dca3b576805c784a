#include "game/menus/UILang.h"

#include "game/data/Keys.h"

void UILang::sceneStart() {
  const std::string* metin = nullptr;
  switch (engine().store().read(anahtar::dil)) {
    case 1: metin = &TR; break;
    case 2: metin = &EN; break;
    case 3: metin = &ES; break;
    case 4: metin = &FR; break;
    default: return;
  }
  if (auto* t = object().text()) t->text = *metin;
}

void UILang::describe(eng::Bind<UILang>& b) {
  b.field("EN", &UILang::EN).field("ES", &UILang::ES).field("FR", &UILang::FR).field("TR", &UILang::TR);
}
ENG_COMPONENT(UILang, "UILang")
