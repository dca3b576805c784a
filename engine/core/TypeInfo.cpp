#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"

namespace eng {

namespace {
template <class List>
auto* findNamed(const List& list, std::string_view name) {
  for (auto& item : list)
    if (item.name == name) return &item;
  return static_cast<decltype(&list.front())>(nullptr);
}
}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const { return findNamed(fields, n); }
const ActionInfo* TypeInfo::action(std::string_view n) const { return findNamed(actions, n); }
const MethodInfo* TypeInfo::method(std::string_view n) const { return findNamed(methods, n); }

const TypeInfo* Registry::find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

void Registry::add(std::unique_ptr<TypeInfo> type) {
  ENG_ASSERT(!find(type->name), type->name.c_str());
  types_.push_back(std::move(type));
}

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

Registry& registry() {
  static Registry r = [] {
    Registry fresh;
    registerEngineComponents(fresh);
    return fresh;
  }();
  return r;
}

namespace detail {
nlohmann::json objectPath(const Object* o) { return o ? nlohmann::json(o->path()) : nlohmann::json(nullptr); }
nlohmann::json jsonOf(int32_t v) { return v; }
nlohmann::json jsonOf(float v) { return v; }
nlohmann::json jsonOf(bool v) { return v; }
nlohmann::json jsonOf(const std::string& v) { return v; }
nlohmann::json jsonOf(const Color& v) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }
nlohmann::json jsonOf(const std::vector<int32_t>& v) { return v; }
nlohmann::json jsonOf(const std::vector<float>& v) { return v; }
nlohmann::json jsonOf(const std::vector<std::string>& v) { return v; }
nlohmann::json pathList(const std::vector<const Object*>& v) {
  auto out = nlohmann::json::array();
  for (auto* o : v) out.push_back(objectPath(o));
  return out;
}
Text* textOf(Object* o) { return o ? o->text() : nullptr; }
Button* buttonOf(Object* o) { return o ? o->button() : nullptr; }
Image* imageOf(Object* o) { return o ? o->image() : nullptr; }
Sound* soundOf(Object* o) { return o ? o->sound() : nullptr; }
}  // namespace detail

}  // namespace eng
