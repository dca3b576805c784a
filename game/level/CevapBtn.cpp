#include "game/level/CevapBtn.h"

#include "game/level/SoruKontrol.h"

void CevapBtn::tapped() {
  // The removal joker leaves two options blank and not interactable; they
  // must take no answer whoever delivers the tap.
  const eng::Button* b = object().button();
  if (!b || !b->interactable || !sk) return;
  switch (hangiButon) {
    case HangiBtn::A: sk->CevapKontrol("A"); break;
    case HangiBtn::B: sk->CevapKontrol("B"); break;
    case HangiBtn::C: sk->CevapKontrol("C"); break;
    case HangiBtn::D: sk->CevapKontrol("D"); break;
  }
}

void CevapBtn::describe(eng::Bind<CevapBtn>& b) {
  b.field("sk", &CevapBtn::sk).field("hangiButon", &CevapBtn::hangiButon, {"A", "B", "C", "D"});
}
ENG_COMPONENT(CevapBtn, "CevapBtn")
