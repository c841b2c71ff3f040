#include "platform/engine/game_object.h"

#include "platform/engine/world.h"

namespace umb {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return World::Instance().CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  World::Instance().ForEachObject([&](GameObject* o) {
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
  return !_destroyed;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  bool was = activeInHierarchy();
  _activeSelf = value;
  World::Instance().OnActiveChanged(this, was);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  Component* raw = component.get();
  _components.push_back(std::move(component));
  World::Instance().OnComponentAdded(raw);
}

void Destroy(GameObject* object) { World::Instance().DestroyObject(object); }
void Destroy(GameObject* object, float delaySeconds) { World::Instance().DestroyObject(object, delaySeconds); }
void Destroy(Component* component) { World::Instance().DestroyComponent(component); }
void DontDestroyOnLoad(GameObject* object) { World::Instance().MarkPersistent(object); }
bool IsAlive(const GameObject* object) { return World::Instance().IsAlive(object); }
bool IsAlive(const Component* component) { return World::Instance().IsAlive(component); }
bool IsAlive(const GameObject* object, std::uint64_t id) { return IsAlive(object) && object->id() == id; }
bool IsAlive(const Component* component, std::uint64_t instanceId) {
  return IsAlive(component) && component->instanceId() == instanceId;
}

}  // namespace umb
