/*
 * Finds component types by name, and their fields, actions and methods within them.
 * ENG_COMPONENT's static initialisers fill the one table through registry() and add(). The detail
 * helpers turn references into paths and back for the accessors Bind builds.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Assert.h"

namespace eng {

namespace {
template <class List>
auto* findNamed(const List& list, std::string_view name) {
  for (auto& item : list)
    if (item.name == name) return &item;
  // The cast gives both returns one pointer type; front() is never evaluated, so an empty list is
  // fine.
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
  // Each type has its own allocation, so pointers from find() survive the vector's growth.
  types_.push_back(std::move(type));
}

Registry& registry() {
  // Built on first call, so registrations work whatever order source files initialise in.
  static Registry r = [] {
    Registry fresh;
    registerEngineComponents(fresh);
    return fresh;
  }();
  return r;
}

namespace detail {
ObjectPath pathOf(const Object* o) { return o ? ObjectPath(o->path()) : std::nullopt; }
Object* resolve(const FieldValue& v, const ObjectLookup& at) {
  const auto& path = std::get<ObjectPath>(v);
  return path ? at(*path) : nullptr;
}
std::vector<Object*> resolveList(const FieldValue& v, const ObjectLookup& at) {
  std::vector<Object*> out;
  // An empty path still adds a null, keeping later elements at their scene index.
  for (const auto& path : std::get<std::vector<ObjectPath>>(v)) out.push_back(path ? at(*path) : nullptr);
  return out;
}
Text* textOf(Object* o) { return o ? o->text() : nullptr; }
Button* buttonOf(Object* o) { return o ? o->button() : nullptr; }
Image* imageOf(Object* o) { return o ? o->image() : nullptr; }
Sound* soundOf(Object* o) { return o ? o->sound() : nullptr; }
}  // namespace detail

}  // namespace eng
