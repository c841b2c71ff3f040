/*
 * Carries out the scene object operations that the world must know about. Creation, lookup and
 * destruction go straight to the World singleton, while name, tag and active changes update the
 * object first and then report to it. Attaching a component widens the kind masks up the parent
 * chain before the world is told, so searches from above can reach it. Freed objects feed a shared
 * block list that later allocations draw from.
 */
#include "platform/engine/game_object.h"

#include <utility>
#include <vector>

#include "platform/engine/world.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace umb {

namespace {
// Never destroyed, so the blocks stay reachable at exit.
std::vector<void*>& FreeBlocks() {
  static auto* blocks = new std::vector<void*>();
  return *blocks;
}
}  // namespace

// Takes the most recently freed block; a derived class of another size, or an empty list, goes to
// the global heap. The block is unpoisoned before the constructor writes to it.
void* GameObject::operator new(std::size_t size) {
  auto& blocks = FreeBlocks();
  if (size != sizeof(GameObject) || blocks.empty()) return ::operator new(size);
  void* memory = blocks.back();
  blocks.pop_back();
  ASAN_UNPOISON_MEMORY_REGION(memory, size);
  return memory;
}

void GameObject::operator delete(void* memory, std::size_t size) {
  if (!memory) return;
  if (size != sizeof(GameObject)) return ::operator delete(memory);
  // A freed object stays poisoned under the address sanitizer until it is used again.
  ASAN_POISON_MEMORY_REGION(memory, size);
  FreeBlocks().push_back(memory);
}

GameObject::GameObject(std::string name) : _name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return World::Instance().CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
  // The count spares a walk over the scene when no object has the name.
  if (World::Instance().NamedCount(name) == 0) return nullptr;
  GameObject* found = nullptr;
  World::Instance().ForEachObject([&](GameObject* o) {
    // The walk goes on after a match, so the null check is what keeps the first one.
    if (!found && o->_name == name) found = o;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  World::Instance().ForEachObject([&](GameObject* o) {
    if (o->_tag == tag) out.push_back(o);
  });
  return out;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->parent())
    if (!t->gameObject()->_activeSelf) return false;
  // For the objects above only the active flag is read; the destroyed flag counts for this object
  // alone.
  return !_destroyed;
}

void GameObject::setName(std::string n) {
  if (n == _name) return;
  std::string old = std::exchange(_name, std::move(n));
  World::Instance().OnRenamed(old, _name);
}

void GameObject::setTag(std::string t) {
  if (t == _tag) return;
  std::string old = std::exchange(_tag, std::move(t));
  World::Instance().OnTagChanged(this, old);
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  // Taken before the flip so the world can compare: under an inactive parent the answer is false
  // both before and after.
  bool was = activeInHierarchy();
  _activeSelf = value;
  World::Instance().TouchScene();
  World::Instance().OnActiveChanged(this, was);
}

void GameObject::AddKindsBelow(const KindMask& kinds) {
  // Whatever is above an object already covers what the object has: the walk up stops where it is covered.
  for (Transform* t = &_transform; t && !t->gameObject()->_kindsBelow.Covers(kinds); t = t->parent())
    t->gameObject()->_kindsBelow |= kinds;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  Component* raw = component.get();
  // typeid of the dereferenced pointer gives the concrete kind, not Component.
  AddKindsBelow(ComponentKinds::MaskOf(&typeid(*raw)));
  // Most objects carry a handful: room for four at once spares the growth steps (an allocation and a free each).
  if (_components.empty()) _components.reserve(4);
  _components.push_back(std::move(component));
  World::Instance().OnComponentAdded(raw);
}

void Destroy(GameObject* object) { World::Instance().DestroyObject(object); }
void Destroy(GameObject* object, float delaySeconds) { World::Instance().DestroyObject(object, delaySeconds); }
void Destroy(Component* component) { World::Instance().DestroyComponent(component); }
void DontDestroyOnLoad(GameObject* object) { World::Instance().MarkPersistent(object); }

}  // namespace umb
