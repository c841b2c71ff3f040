#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/live_key.h"
#include "platform/engine/pointer_set.h"

namespace umb {

/// Owns every GameObject and component and runs their lifecycle; the frame loop drives it.
class World {
 public:
  static World& Instance();

  GameObject* CreateObject(const std::string& name, Transform* parent);
  void DestroyObject(GameObject* object, float delaySeconds = 0);
  void DestroyComponent(Component* component);
  void MarkPersistent(GameObject* object);
  /// The key's object or component exists and has not been destroyed.
  bool IsLive(LiveKey key) const {
    return key.slot != 0 && key.slot < _slots.size() && _slots[key.slot].generation == key.generation &&
           !_slots[key.slot].dead;
  }

  /// While a build scope is open, new components wait with Awake/OnEnable until the outermost scope closes,
  /// so a template's components see each other (and their set fields) when they wake.
  void BeginBuild() { ++_buildDepth; }
  void EndBuild();
  struct BuildScope {
    BuildScope() { World::Instance().BeginBuild(); }
    ~BuildScope() { World::Instance().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

  // Hierarchy bookkeeping used by Transform.
  void Reparent(Transform* child, Transform* parent);
  void SetSiblingIndex(Transform* t, int index);
  const std::vector<Transform*>& RootsOf(const GameObject* object) const;
  const std::vector<Transform*>& sceneRoots() const { return _sceneRoots; }
  const std::vector<Transform*>& persistentRoots() const { return _persistentRoots; }

  // Lifecycle hooks for GameObject and Component.
  void OnComponentAdded(Component* c);
  void OnActiveChanged(GameObject* object, bool wasActiveInHierarchy);
  void OnComponentEnabledChanged(Component* c);

  // Frame phases.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunGui();
  /// Adds a pass that stands for the Update hook of many components at once: it runs after the Update hooks of
  /// every frame, each function once, in the order added.
  void AddAfterUpdate(void (*pass)());
  void RunApplicationPause(bool paused);
  void RunApplicationFocus(bool focused);
  /// Frees what was destroyed this frame (and delayed destructions that are due).
  void FlushDestroyed();
  /// Destroys every object that is not kept across scene loads, at once.
  void UnloadScene();
  /// Destroys everything, kept objects too (tests and shutdown).
  void Reset();

  /// Visits active objects (or all) depth first: scene roots, then kept roots. With `kinds`, only the objects
  /// at or below which one of those kinds may be.
  void ForEachObject(const std::function<void(GameObject*)>& visit, bool includeInactive = false,
                     const KindMask* kinds = nullptr) const;
  std::size_t ObjectCount() const { return _objects.size(); }
  /// Moves on whenever what ForEachObject would visit may have changed (objects made, destroyed, moved in the
  /// tree, switched on or off, renamed or tagged): a search of the scene may keep its answer while it stands.
  std::uint64_t sceneStamp() const { return _sceneStamp; }
  void TouchScene() { ++_sceneStamp; }
  /// The objects that carry `tag` (any but "Untagged"), destroyed ones until they are freed, in no set order.
  const std::vector<GameObject*>& Tagged(const std::string& tag) const;
  void OnTagChanged(GameObject* object, const std::string& oldTag);
  /// How many objects, destroyed ones until they are freed, carry `name`: a search by a name none has is free.
  std::size_t NamedCount(const std::string& name) const {
    auto it = _nameCounts.find(name);
    return it == _nameCounts.end() ? 0 : it->second;
  }
  void OnRenamed(const std::string& oldName, const std::string& newName);
  std::size_t ComponentCount() const { return _components.size(); }

 private:
  void Awaken(Component* c);
  void EnableIfActive(Component* c);
  void DisableIfEnabled(Component* c);
  void FreeNow(GameObject* object, bool parentGoesToo = false);
  void Untag(GameObject* object, const std::string& tag);
  void Visit(Transform* t, const std::function<void(GameObject*)>& visit, bool includeInactive,
             const KindMask* kinds) const;
  std::vector<Transform*>& RootList(GameObject* object);
  template <typename Fn> void ForEachLive(Fn fn);
  enum Phase { kFixedPhase, kUpdatePhase, kLatePhase, kGuiPhase, kPhaseCount };
  /// Runs a frame hook on the live components that may use it, and drops those that said they do not and those
  /// switched off (they come back when switched on).
  template <typename Fn> void RunPhase(Phase phase, std::uint8_t idleBit, Fn fn);
  static std::uint8_t IdleBitOf(int phase);
  /// A component switched on again goes back to the lists it was dropped from.
  void Relist(Component* c);
  /// Puts the components switched on again back into the phase's list, in creation order.
  void MergeReturning(int phase);
  // The engine's own guard against pointers handed back to it after their object was freed.
  bool Owns(const GameObject* object) const { return object && _alive.count(object) && !object->_destroyed; }
  bool Owns(const Component* component) const {
    return component && _aliveComponents.count(component) && !component->_destroyed;
  }
  LiveKey ClaimKey();
  void MarkDead(LiveKey key);
  void ReleaseKey(LiveKey key);

  std::vector<std::unique_ptr<GameObject>> _objects;
  PointerSet<const GameObject> _alive;
  PointerSet<const Component> _aliveComponents;
  std::vector<Transform*> _sceneRoots;
  std::vector<Transform*> _persistentRoots;
  std::vector<Component*> _components;  // creation order
  std::vector<Component*> _phases[kPhaseCount];  // creation order, less those known not to use the hook
  std::vector<Component*> _returning[kPhaseCount];  // switched on again since their drop, any order
  // The phase running (its list walked at _runIndex of _runCount), so a component switched on again during it
  // is met in the same walk when it comes after the current one, as it was before it was dropped.
  int _running = kPhaseCount;
  std::size_t _runIndex = 0, _runCount = 0;
  std::vector<Component*> _pendingStart;
  std::vector<Component*> _pendingAwake;
  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  struct Delayed { GameObject* object; double at; };
  std::vector<Delayed> _delayed;
  struct Slot {
    std::uint32_t generation = 1;
    bool dead = true;
  };
  std::vector<Slot> _slots = std::vector<Slot>(1);  // slot 0 stands for no object
  std::vector<std::uint32_t> _freeSlots;
  int _buildDepth = 0;
  // Shared by objects and components and never reset, so no id is given twice in a process.
  static inline std::uint64_t _nextId = 0;
  bool _componentsDirty = false;
  std::uint64_t _sceneStamp = 0;
  std::unordered_map<std::string, std::vector<GameObject*>> _tagged;
  std::unordered_map<std::string, std::size_t> _nameCounts;
  std::vector<void (*)()> _afterUpdate;
};

/// Every active component of kind T in the scene, in scene order. (A scene of many objects holds few of any one
/// kind: ComponentAs answers for the kinds that are not one without a failed cast each.)
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  KindMask kinds = KindMaskOf<T>();
  World::Instance().ForEachObject(
      [&](GameObject* o) {
        for (auto& c : o->components())
          if (!c->isDestroyed() && (includeInactive || c->enabled()))
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
      },
      includeInactive, &kinds);
  return out;
}

template <typename T> T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  KindMask kinds = KindMaskOf<T>();
  World::Instance().ForEachObject(
      [&](GameObject* o) {
        if (found) return;
        for (auto& c : o->components())
          if (!c->isDestroyed() && (includeInactive || c->enabled()))
            if (auto* t = ComponentAs<T>(c.get())) { found = t; return; }
      },
      includeInactive, &kinds);
  return found;
}

}  // namespace umb
