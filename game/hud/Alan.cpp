/*
 * Looks fields up by name in a component's type table, so callers need not know its class; a field
 * that is missing, has no getter or holds another type gives an empty result.
 */
#include "game/hud/Alan.h"

#include <variant>

namespace alan {

const eng::Component* sahibi(const eng::Object* o, const std::vector<std::string_view>& alanlar) {
  if (!o) return nullptr;
  for (auto& c : o->components()) {
    // Starts true, so an empty list of names matches the first component.
    bool hepsi = true;
    for (auto ad : alanlar) hepsi = hepsi && c->type().field(ad) != nullptr;
    if (hepsi) return c.get();
  }
  return nullptr;
}

std::optional<long long> sayi(const eng::Component& c, std::string_view ad) {
  const eng::FieldInfo* f = c.type().field(ad);
  if (!f || !f->get) return std::nullopt;
  const eng::FieldValue v = f->get(c);
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  return std::nullopt;
}

std::vector<std::string> metinler(const eng::Component& c, std::string_view ad) {
  const eng::FieldInfo* f = c.type().field(ad);
  if (!f || !f->get) return {};
  eng::FieldValue v = f->get(c);
  if (auto* list = std::get_if<std::vector<std::string>>(&v)) return std::move(*list);
  return {};
}

}  // namespace alan
