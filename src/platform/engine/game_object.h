#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_kinds.h"
#include "platform/engine/transform.h"

namespace umb {

/// A component as a T, or nullptr. Whether a component's kind can be a T at all is remembered per kind, so that
/// searching many objects for a kind few of them have costs a lookup per component, not a failed cast.
template <typename T> T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    // A few kinds at a time are asked about: a small table in front of the map answers most without hashing.
    struct Memo {
      const std::type_info* kind;
      bool can;
    };
    static Memo recent[16];
    auto& canBe = KindAnswers<T>::canBe;
    const std::type_info* kind = &typeid(*c);
    Memo& m = recent[(reinterpret_cast<std::uintptr_t>(kind) >> 3) & 15];
    if (m.kind != kind) {
      auto it = canBe.find(kind);
      if (it == canBe.end()) it = canBe.emplace(kind, dynamic_cast<T*>(c) != nullptr).first;
      m = {kind, it->second};
    }
    return m.can ? dynamic_cast<T*>(c) : nullptr;
  }
}

/// A scene object: name, tag, layer, active state, a Transform and its components.
class GameObject {
 public:
  /// Creates an object in the current scene (under `parent` when given).
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  /// The first active object with this name, in scene order.
  static GameObject* Find(const std::string& name);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();
  // The world recycles the memory of freed objects (last freed, first used again): a Ref must tell a new object
  // from the old one at the same address in every build, so tests can count on the reuse happening.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

  const std::string& name() const { return _name; }
  void setName(std::string n);
  const std::string& tag() const { return _tag; }
  void setTag(std::string t);
  bool CompareTag(const std::string& t) const { return _tag == t; }
  int layer() const { return _layer; }
  void setLayer(int layer) {
    _layer = layer;
    _transform.Changed();
  }
  std::uint64_t id() const { return _id; }
  /// What a Ref to this object keeps.
  LiveKey liveKey() const { return _liveKey; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool isDestroyed() const { return _destroyed; }

  Transform* transform() { return &_transform; }
  const Transform* transform() const { return &_transform; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }

  template <typename T> T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth first from this object; inactive objects only with includeInactive.
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    KindMask kinds = KindMaskOf<T>();
    return FirstInChildren<T>(kinds, includeInactive);
  }
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    KindMask kinds = KindMaskOf<T>();
    CollectInChildren<T>(out, kinds, includeInactive);
    return out;
  }
  /// Calls fn(Component*) for every live component from this object down, in the order of
  /// GetComponentsInChildren: one walk serves any number of kinds. With `kinds`, objects below which none of
  /// them can be are passed over (fn still sees every component of the objects it is shown).
  template <typename Fn> void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false,
                                                         const KindMask& kinds = KindMask::All()) const {
    if (!_kindsBelow.Meets(kinds)) return;
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
      if (!c->_destroyed) fn(c.get());
    for (Transform* child : _transform.children())
      child->gameObject()->ForEachComponentInChildren(fn, includeInactive, kinds);
  }
  /// The kinds of component at or below this object, and perhaps some that were and are gone.
  const KindMask& kindsBelow() const { return _kindsBelow; }
  template <typename T> T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class World;
  explicit GameObject(std::string name);
  void AttachComponent(std::unique_ptr<Component> component);
  template <typename T> void CollectInChildren(std::vector<T*>& out, const KindMask& kinds, bool includeInactive) const {
    if (!_kindsBelow.Meets(kinds)) return;
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (Transform* child : _transform.children())
      child->gameObject()->CollectInChildren<T>(out, kinds, includeInactive);
  }
  template <typename T> T* FirstInChildren(const KindMask& kinds, bool includeInactive) const {
    if (!_kindsBelow.Meets(kinds)) return nullptr;
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.children())
      if (T* t = child->gameObject()->FirstInChildren<T>(kinds, includeInactive)) return t;
    return nullptr;
  }
  /// Adds kinds to this object and every one above it.
  void AddKindsBelow(const KindMask& kinds);

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  std::uint64_t _id = 0;
  LiveKey _liveKey;
  bool _activeSelf = true;
  bool _destroyed = false;
  bool _persistent = false;
  std::size_t _tagSlot = 0;  // place in the world's list of its tag
  Transform _transform{this};
  std::vector<std::unique_ptr<Component>> _components;
  // Only ever grows (a kind that leaves stays counted), so a search never passes over what it looks for.
  KindMask _kindsBelow;
};

template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

/// Deferred destruction: the object (and its children) leaves every query now and is freed at the end of the frame.
void Destroy(GameObject* object);
void Destroy(GameObject* object, float delaySeconds);
void Destroy(Component* component);
/// Keeps an object (its root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
/// For a pointer taken this frame (a parameter, a fresh lookup): it is set and its object is not destroyed. It
/// follows the pointer, so a pointer kept longer than the frame is a Ref instead.
inline bool NotDestroyed(const GameObject* object) { return object && !object->isDestroyed(); }
inline bool NotDestroyed(const Component* component) { return component && !component->isDestroyed(); }

}  // namespace umb

// References that know when their object died come with every scene object.
#include "platform/engine/ref.h"
