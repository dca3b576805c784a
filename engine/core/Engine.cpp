/*
 * Builds a scene's object tree from its description, routes taps into it and takes it down again.
 * load() drops the old scene, has SceneBuilder make the new one, then runs created(), sceneStart()
 * and the starting sounds in that order. Scene requests and destruction are only noted when asked
 * for, so objects stay alive while their own code runs; flushDestruction() removes the marked
 * ones. calls_ and stepping_ hold plain pointers into the tree, so they must be cleared or rebuilt
 * whenever objects go.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <map>

#include "engine/ads/Ads.h"
#include "engine/audio/Audio.h"
#include "engine/core/Assert.h"
#include "engine/platform/Log.h"

namespace eng {

// Makes the objects of a scene from its checked description. The description
// was checked whole when the game started, so every reference resolves.
class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& engine) : engine_(engine) {}

  // Wiring and binding wait until the whole tree exists, since a field or a click may name an
  // object that comes later in the description.
  std::vector<std::unique_ptr<Object>> build(const SceneDesc& scene) {
    std::vector<std::unique_ptr<Object>> roots;
    for (auto& d : scene.objects) roots.push_back(make(d, nullptr, ""));
    for (auto& [component, desc] : wiring_) wire(*component, *desc);
    for (auto& [button, desc] : bindings_) bind(*button, *desc);
    return roots;
  }

  const std::vector<Component*>& components() const { return made_; }
  const std::vector<Object*>& objects() const { return objects_; }

 private:
  std::unique_ptr<Object> make(const ObjectDesc& d, Object* parent, const std::string& parentPath) {
    auto o = std::make_unique<Object>(engine_, d.name, parent);
    const std::string path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
    // The key is the full path from the root, such as "Menu/Panel/Play". Of siblings sharing a
    // name, the last one made keeps the entry.
    byPath_[path] = o.get();
    objects_.push_back(o.get());
    o->tag_ = d.tag;
    o->active_ = d.shown;
    o->rect = d.rect;
    if (d.image) o->image_ = std::make_unique<Image>(*d.image), o->image_->owner = o.get();
    if (d.text) o->text_ = std::make_unique<Text>(*d.text), o->text_->owner = o.get();
    if (d.button) {
      o->button_ = std::make_unique<Button>(*d.button);
      o->button_->owner = o.get();
      bindings_.emplace_back(o->button_.get(), &d);
    }
    if (d.sound) o->sound_ = std::make_unique<Sound>(*d.sound), o->sound_->owner = o.get();
    for (auto& cd : d.components) {
      auto c = cd.type->make();
      c->object_ = o.get();
      c->engine_ = &engine_;
      c->type_ = cd.type;
      wiring_.emplace_back(c.get(), &cd);
      // Components are listed parent before child, and load() calls created() and sceneStart() in
      // this order.
      made_.push_back(c.get());
      o->components_.push_back(std::move(c));
    }
    for (auto& child : d.children) o->children_.push_back(make(child, o.get(), path));
    return o;
  }

  Object* at(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
  }

  void wire(Component& c, const ComponentDesc& d) {
    const ObjectLookup lookup = [this](const std::string& path) { return at(path); };
    for (auto& [field, value] : d.fields) field->set(c, value, lookup);
  }

  void bind(Button& b, const ObjectDesc& d) {
    for (auto& bd : d.onClick) {
      Object* target = at(bd.target);
      ENG_ASSERT(target, bd.target.c_str());
      b.onClick.push_back({target->component(bd.type->name), bd.action, bd.arg});
    }
  }

  Engine& engine_;
  std::map<std::string, Object*> byPath_;
  std::vector<std::pair<Component*, const ComponentDesc*>> wiring_;
  std::vector<std::pair<Button*, const ObjectDesc*>> bindings_;
  std::vector<Component*> made_;
  std::vector<Object*> objects_;
};

Engine::Engine(Services services, std::vector<SceneEntry> scenes)
    : services_(services), scenes_(std::move(scenes)) {
  ENG_ASSERT(!scenes_.empty(), "the scene table is empty");
}

Engine::~Engine() {
  // Pending calls point at components the tree owns, so they go before it.
  calls_.clear();
  roots_.clear();
}

const std::string& Engine::sceneName() const {
  static const std::string kNone;
  return index_ >= 0 ? scenes_[index_].desc->name : kNone;
}

void Engine::start() {
  ENG_ASSERT(index_ < 0, "the engine has started already");
  load(0);
}

// Only notes the index, so a component may ask from its own method without its scene vanishing
// under it. A later valid request replaces an earlier one; an index outside 0 to sceneCount() - 1
// is logged and leaves the earlier one standing.
bool Engine::requestScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    log().line("scene request out of range: " + std::to_string(index));
    return false;
  }
  requested_ = index;
  return true;
}

void Engine::tap(Vec2 point) {
  Button* b = buttonAt(point);
  // A disabled button on top still takes the tap: nothing beneath it is tried.
  if (!b || !b->interactable) return;
  // Copy: a binding may not change the list, but keep the walk safe anyway.
  auto bindings = b->onClick;
  for (auto& binding : bindings)
    if (binding.target && binding.action) binding.action->call(*binding.target, binding);
  // The button's owner is still there even if a binding asked to destroy it, because destroy()
  // only marks.
  for (auto& c : b->owner->components()) c->tapped();
}

// Walks the tree in drawing order and lets each later hit replace the one before. A hidden object
// cuts off its whole subtree. Rects are relative to the parent: a child at x 10 in a parent at x
// 100 is tested at 110. A child reaching outside its parent can still be hit.
Button* Engine::buttonAt(Vec2 point) const {
  Button* hit = nullptr;
  // The last button in drawing order is on top.
  std::function<void(const Object&, float, float)> walk = [&](const Object& o, float ox, float oy) {
    if (!o.activeSelf()) return;
    Rect r{ox + o.rect.x, oy + o.rect.y, o.rect.w, o.rect.h};
    if (o.button() && r.contains(point)) hit = o.button();
    for (auto& c : o.children()) walk(*c, r.x, r.y);
  };
  for (auto& r : roots_) walk(*r, 0, 0);
  return hit;
}

void Engine::collectStepping() {
  stepping_.clear();
  std::function<void(Object&)> visit = [&](Object& o) {
    for (auto& c : o.components_)
      if (c->type().steps) stepping_.push_back({~shownChanges_, c.get(), false});
    for (auto& child : o.children_) visit(*child);
  };
  for (auto& r : roots_) visit(*r);
}

// Takes the shortest wait among delayed calls, adverts and shown stepping components: a call due
// in 2 s and a component idle for 0.5 s give 0.5. With none of these it is kForever. Components
// that `drawnElsewhere` accepts are left out.
double Engine::idleFor(const std::function<bool(const Component&)>& drawnElsewhere) const {
  if (paused() || requested_ >= 0 || destroyPending_ || mainThread_.pending()) return 0;
  double idle = Component::kForever;
  for (const Call& c : calls_) idle = std::min(idle, c.due - time_);
  if (services_.ads) idle = std::min(idle, ads().nextAnswerIn());
  for (const Step& s : stepping_) {
    if (idle <= 0) break;
    if (!s.component->object().activeInHierarchy() || (drawnElsewhere && drawnElsewhere(*s.component))) continue;
    idle = std::min(idle, s.component->idleFor());
  }
  // An overdue call makes the difference negative; that counts as no wait.
  return std::max(idle, 0.0);
}

void Engine::invoke(Component& component, std::string_view method, double seconds) {
  const MethodInfo* m = component.type().method(method);
  if (!m) {
    std::string msg = component.type().name + " has no delayed-call method \"" + std::string(method) + "\"";
    ENG_ASSERT(m, msg.c_str());
  }
  // The running number keeps the order of calls that fall due at the same time.
  calls_.push_back({&component, m, time_ + seconds, callOrder_++});
}

void Engine::destroy(Object& object) {
  object.destroyRequested_ = true;
  destroyPending_ = true;
}

// Marks the root, because load() looks for survivors among the roots only; the object's whole tree
// therefore stays with it.
void Engine::keepAcrossLoads(Object& object) {
  Object* root = &object;
  while (root->parent()) root = root->parent();
  root->survives_ = true;
}

void Engine::stopSounds(Object& o) {
  if (o.sound() && o.sound()->voice >= 0) {
    audio().stop(o.sound()->voice);
    o.sound()->voice = -1;
  }
  for (auto& c : o.children()) stopSounds(*c);
}

// Climbs from each call's component towards the root, so calls of descendants go too. It must run
// while the subtree still exists.
void Engine::dropCallsOf(Object& o) {
  std::erase_if(calls_, [&](const Call& c) {
    for (const Object* p = &c.component->object(); p; p = p->parent())
      if (p == &o) return true;
    return false;
  });
}

void Engine::flushDestruction() {
  if (!destroyPending_) return;
  destroyPending_ = false;
  std::function<void(std::vector<std::unique_ptr<Object>>&)> sweep = [&](std::vector<std::unique_ptr<Object>>& list) {
    // Returning true frees the object and everything below it, so its sounds and calls are dealt
    // with first. Only the children of objects that stay are searched further.
    std::erase_if(list, [&](std::unique_ptr<Object>& o) {
      if (!o->destroyRequested_) return false;
      stopSounds(*o);
      dropCallsOf(*o);
      return true;
    });
    for (auto& o : list) sweep(o->children_);
  };
  sweep(roots_);
  // The old list may still point at components just freed.
  collectStepping();
}

void Engine::load(int index) {
  // Drops the survivors' delayed calls as well; calls made from created() onwards belong to the
  // new scene and stay.
  calls_.clear();
  std::vector<std::unique_ptr<Object>> survivors;
  for (auto& r : roots_) {
    // Survivors keep their sounds playing. A kept root that is also marked for destruction goes
    // with the old scene.
    if (r->survives_ && !r->destroyRequested_) survivors.push_back(std::move(r));
    else stopSounds(*r);
  }
  roots_.clear();
  destroyPending_ = false;

  index_ = index;
  ++loads_;
  // A scene built into the program is parsed at its first load. Its file
  // was checked when the program was built, so a refusal here is a build
  // that skipped the check.
  std::string broken;
  // The parse happens inside the assertion's condition, so ENG_ASSERT must go on evaluating it in
  // every build.
  ENG_ASSERT(parseSceneEntry(scenes_[index], registry(), broken), broken.c_str());
  SceneBuilder builder(*this);
  // The new scene draws first; objects kept from the last scene stay on top.
  roots_ = builder.build(*scenes_[index].desc);
  for (auto& s : survivors) roots_.push_back(std::move(s));

  // The builder lists only new components, so survivors do not get created() or sceneStart() a
  // second time.
  for (Component* c : builder.components()) c->created();
  for (Component* c : builder.components())
    if (!c->object().destroyRequested()) c->sceneStart();
  // Sounds start after sceneStart(), so a component that hides or destroys an object by then keeps
  // it silent.
  for (Object* o : builder.objects())
    if (o->sound() && o->sound()->playOnStart && !o->destroyRequested() && o->activeInHierarchy())
      o->sound()->voice = audio().play(o->sound()->clip, o->sound()->volume, o->sound()->loop);
  // Destruction waits until here because the builder's lists hold plain pointers to the new
  // objects.
  flushDestruction();
  // Needed even after the flush, which returns early when nothing was marked.
  collectStepping();
}

// Follows the path one name at a time from the roots, hidden objects included. Each step settles
// on the first sibling with that name and does not go back to try another, so a missing later part
// gives nullptr.
Object* Engine::find(std::string_view path) const {
  const Object* cur = nullptr;
  const std::vector<std::unique_ptr<Object>>* level = &roots_;
  while (true) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    cur = nullptr;
    for (auto& o : *level)
      if (o->name() == name) {
        cur = o.get();
        break;
      }
    if (!cur || slash == std::string_view::npos) return const_cast<Object*>(cur);
    level = &cur->children();
    path.remove_prefix(slash + 1);
  }
}

std::vector<Object*> Engine::findByTag(std::string_view tag) const {
  std::vector<Object*> out;
  forEachObject([&](Object& o) {
    if (o.tag() == tag) out.push_back(&o);
  });
  return out;
}

// Visits parents before their children. The visitor must not add or remove objects, as the lists
// are being walked; destroy() is fine, since it only marks.
void Engine::forEachObject(const std::function<void(Object&)>& visit) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    visit(o);
    for (auto& c : o.children()) walk(*c);
  };
  for (auto& r : roots_) walk(*r);
}

}  // namespace eng
