#include "game/hud/Alan.h"

namespace alan {

const eng::Component* sahibi(const eng::Object* o, const std::vector<std::string_view>& alanlar) {
  if (!o) return nullptr;
  for (auto& c : o->components()) {
    bool hepsi = true;
    for (auto ad : alanlar) hepsi = hepsi && c->type().field(ad) != nullptr;
    if (hepsi) return c.get();
  }
  return nullptr;
}

std::optional<long long> sayi(const eng::Component& c, std::string_view ad) {
  const eng::FieldInfo* f = c.type().field(ad);
  if (!f || !f->get) return std::nullopt;
  const auto v = f->get(c);
  if (!v.is_number_integer()) return std::nullopt;
  return v.get<long long>();
}

std::vector<std::string> metinler(const eng::Component& c, std::string_view ad) {
  std::vector<std::string> out;
  const eng::FieldInfo* f = c.type().field(ad);
  if (!f || !f->get) return out;
  const auto v = f->get(c);
  if (!v.is_array()) return out;
  for (auto& s : v)
    if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

}  // namespace alan
