/*
 * Owns the game objects and decides when each component hook runs: Awake and OnEnable on
 * activation, Start and the frame phases from lists, OnDisable and OnDestroy when things go.
 * Destruction first marks and queues, and FlushDestroyed later runs the hooks and frees the
 * memory. Each phase walks its own list in creation order; idle or disabled components drop out of
 * it and come back through _returning. Hooks may change the world while it is being walked, so
 * queues are moved out first, walks go by index or over a copy, and queued pointers are looked up
 * before use.
 */
#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/routine.h"
#include "platform/engine/time.h"

namespace umb {

World& World::Instance() {
  static World world;
  return world;
}

bool IsLiveKey(LiveKey key) { return World::Instance().IsLive(key); }

// A reused slot already carries the generation that ReleaseKey raised: after {5, 2} is released
// the next owner of slot 5 gets {5, 3}, and old copies no longer match.
LiveKey World::ClaimKey() {
  std::uint32_t slot;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  _slots[slot].dead = false;
  return {slot, _slots[slot].generation};
}

void World::MarkDead(LiveKey key) {
  // The key is dead from now on, but its slot stays taken until ReleaseKey, so nobody else can get
  // it in between.
  if (IsLive(key)) _slots[key.slot].dead = true;
}

void World::ReleaseKey(LiveKey key) {
  // A key from an earlier generation is refused, so a second release cannot put the slot on the
  // free list twice.
  if (key.slot == 0 || key.slot >= _slots.size() || _slots[key.slot].generation != key.generation) return;
  // A new generation: every key taken until now stops matching, whoever takes the slot next.
  ++_slots[key.slot].generation;
  _slots[key.slot].dead = true;
  _freeSlots.push_back(key.slot);
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
  ++_sceneStamp;
  std::unique_ptr<GameObject> owned(new GameObject(name));
  GameObject* raw = owned.get();
  // Objects and components draw from one growing counter, so a smaller id means created earlier.
  raw->_id = ++_nextId;
  raw->_liveKey = ClaimKey();
  ++_nameCounts[raw->_name];
  // The vector may grow and move its owners, but the object itself stays put, so the raw pointer
  // remains good.
  _objects.push_back(std::move(owned));
  _alive.insert(raw);
  // Without a parent, or with one that is no longer owned, the object becomes a root of the scene.
  if (parent && Owns(parent->gameObject())) {
    raw->_transform._parent = parent;
    parent->_children.push_back(&raw->_transform);
    // A whole tree shares one persistent flag, because RootList picks the list by the flag of the
    // object it is given.
    raw->_persistent = parent->gameObject()->_persistent;
  } else {
    _sceneRoots.push_back(&raw->_transform);
  }
  return raw;
}

std::vector<Transform*>& World::RootList(GameObject* object) {
  return object->_persistent ? _persistentRoots : _sceneRoots;
}

const std::vector<Transform*>& World::RootsOf(const GameObject* object) const {
  return object->_persistent ? _persistentRoots : _sceneRoots;
}

void World::Reparent(Transform* child, Transform* parent) {
  ++_sceneStamp;
  GameObject* go = child->gameObject();
  // Taken before the parent changes, to find out at the end whether the move itself switched the
  // object on or off.
  bool was = go->activeInHierarchy();
  if (child->_parent) {
    auto& siblings = child->_parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  } else {
    // The object must leave the list its present flag points to, so this comes before the flag can
    // change below.
    auto& roots = RootList(go);
    roots.erase(std::remove(roots.begin(), roots.end(), child), roots.end());
  }
  child->_parent = parent;
  // Every world matrix kept in this branch was composed through the old parent.
  child->ForgetWorld();
  if (parent) {
    parent->_children.push_back(child);
    // Visit skips a branch whose mask lacks the wanted kinds, so the new parent must take over
    // those of the moved branch. The old parent's mask is not narrowed, which only costs some
    // needless visits.
    parent->gameObject()->AddKindsBelow(go->_kindsBelow);
    bool persistent = parent->gameObject()->_persistent;
    std::function<void(Transform*)> mark = [&](Transform* t) {
      t->gameObject()->_persistent = persistent;
      for (Transform* c : t->_children) mark(c);
    };
    mark(child);
  } else {
    // An object taken out of a persistent tree keeps its flag and so becomes a persistent root.
    RootList(go).push_back(child);
  }
  if (was != go->activeInHierarchy()) OnActiveChanged(go, was);
}

void World::SetSiblingIndex(Transform* t, int index) {
  ++_sceneStamp;
  auto& list = t->_parent ? t->_parent->_children : RootList(t->gameObject());
  list.erase(std::remove(list.begin(), list.end(), t), list.end());
  // Clamped after the removal, against the shortened list: among 4 siblings the largest index is
  // 3, and a negative one becomes 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, t);
}

void World::MarkPersistent(GameObject* object) {
  if (!Owns(object)) return;
  // Persistence belongs to whole trees, so marking a child keeps its root and everything under it.
  Transform* root = object->transform()->root();
  if (root->gameObject()->_persistent) return;
  ++_sceneStamp;
  _sceneRoots.erase(std::remove(_sceneRoots.begin(), _sceneRoots.end(), root), _sceneRoots.end());
  _persistentRoots.push_back(root);
  std::function<void(Transform*)> mark = [&](Transform* t) {
    t->gameObject()->_persistent = true;
    for (Transform* c : t->_children) mark(c);
  };
  mark(root);
}

void World::OnComponentAdded(Component* c) {
  _components.push_back(c);
  // The newest component has the highest id, so appending keeps each phase list in creation order,
  // which MergeReturning relies on.
  for (auto& phase : _phases) phase.push_back(c);
  c->_listedIn = (1u << kPhaseCount) - 1;
  _aliveComponents.insert(c);
  c->_instanceId = ++_nextId;
  c->_liveKey = ClaimKey();
  // During a build Awake is put off, so that it can find the finished objects around it.
  if (_buildDepth > 0) {
    _pendingAwake.push_back(c);
    return;
  }
  EnableIfActive(c);
}

void World::EndBuild() {
  // Only the end of the outermost build wakes the components; a template made inside a scene
  // builder waits for the scene.
  if (--_buildDepth > 0) return;
  // Moved out first, since an Awake may start another build that fills the queue again.
  auto pending = std::move(_pendingAwake);
  _pendingAwake.clear();
  // An earlier Awake in this batch may have destroyed a later component, hence the check on each
  // one.
  for (Component* c : pending)
    if (Owns(c)) EnableIfActive(c);
}

void World::Awaken(Component* c) {
  if (c->_awoken) return;
  // Set before the hook, so that an Awake which switches its own object off and on does not run
  // twice.
  c->_awoken = true;
  c->Awake();
}

void World::EnableIfActive(Component* c) {
  if (c->_destroyed || !c->_gameObject->activeInHierarchy()) return;
  Awaken(c);
  // Asked again, because Awake may have destroyed the component or switched its object off.
  if (c->_destroyed || !c->_gameObject->activeInHierarchy()) return;
  // _enabled is what was asked for, _enabledState whether OnEnable has been run; comparing them
  // keeps OnEnable and OnDisable in pairs.
  if (c->_enabled && !c->_enabledState) {
    c->_enabledState = true;
    Relist(c);
    c->OnEnable();
    // Start waits for RunPendingStarts. A component enabled several times before that is queued
    // several times, and its _started flag makes the repeats harmless.
    if (!c->_started) _pendingStart.push_back(c);
  }
}

void World::DisableIfEnabled(Component* c) {
  if (!c->_enabledState) return;
  c->_enabledState = false;
  c->OnDisable();
}

void World::OnComponentEnabledChanged(Component* c) {
  // Before Awake only the flag counts: EnableIfActive reads it once the object becomes active.
  if (c->_destroyed || !c->_awoken) return;
  if (c->_enabled) EnableIfActive(c);
  else DisableIfEnabled(c);
}

void World::OnActiveChanged(GameObject* object, bool wasActiveInHierarchy) {
  ++_sceneStamp;
  bool now = object->activeInHierarchy();
  if (now == wasActiveInHierarchy) return;
  // Children whose own flag is off stay inactive either way: skip their subtrees.
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (o != object && !o->_activeSelf) return;
    // Walked by index, as a hook may add components and make the vector move.
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (c->_destroyed) continue;
      if (now) {
        EnableIfActive(c);
      } else {
        DisableIfEnabled(c);
        // Routines end when the object goes inactive; switching off only the component does not
        // stop them in OnComponentEnabledChanged.
        RoutineScheduler::Instance().StopAll(c);
      }
    }
    // A copy, because the hooks below may reparent or reorder the children.
    auto children = o->_transform._children;
    for (Transform* t : children) walk(t->gameObject());
  };
  walk(object);
}

void World::DestroyObject(GameObject* object, float delaySeconds) {
  if (!Owns(object)) return;
  if (delaySeconds > 0) {
    // Due by scaled time: a delay of 2.5 asked for at time 10 falls due at 12.5, and does not come
    // nearer while the time scale is 0.
    _delayed.push_back({object, Time::time() + delaySeconds});
    return;
  }
  ++_sceneStamp;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->_destroyed = true;
    o->_transform.Changed();  // it leaves physics and drawing now
    MarkDead(o->_liveKey);
    for (Transform* t : o->_transform._children) mark(t->gameObject());
  };
  // Leaves every query now; hooks run and memory is freed at the end of the frame.
  _destroyQueue.push_back(object);
  bool wasActive = object->activeInHierarchy();
  (void)wasActive;
  mark(object);
}

void World::DestroyComponent(Component* component) {
  if (!Owns(component)) return;
  component->_destroyed = true;
  component->_gameObject->_transform.Changed();
  MarkDead(component->_liveKey);
  _componentDestroyQueue.push_back(component);
}

const std::vector<GameObject*>& World::Tagged(const std::string& tag) const {
  // Lets a reference be returned for an unknown tag without adding an entry to the map.
  static const std::vector<GameObject*> none;
  auto it = _tagged.find(tag);
  return it == _tagged.end() ? none : it->second;
}

void World::Untag(GameObject* object, const std::string& tag) {
  if (tag == "Untagged") return;
  auto it = _tagged.find(tag);
  if (it == _tagged.end()) return;
  // Each object knows its place, so leaving a list of thousands costs nothing (its order is no order).
  auto& list = it->second;
  std::size_t slot = object->_tagSlot;
  if (slot >= list.size() || list[slot] != object) return;
  // The last object fills the gap: taking B out of [A, B, C, D] leaves [A, D, C], with D now
  // knowing slot 1.
  list[slot] = list.back();
  list[slot]->_tagSlot = slot;
  list.pop_back();
}

// Must be called when _tag already holds the new value, as the old one is only known from the
// argument.
void World::OnTagChanged(GameObject* object, const std::string& oldTag) {
  ++_sceneStamp;
  Untag(object, oldTag);
  if (object->_tag != "Untagged") {
    auto& list = _tagged[object->_tag];
    object->_tagSlot = list.size();
    list.push_back(object);
  }
}

void World::OnRenamed(const std::string& oldName, const std::string& newName) {
  ++_sceneStamp;
  // Entries that reach zero are removed, so a name still in the map is borne by some object.
  if (auto it = _nameCounts.find(oldName); it != _nameCounts.end() && --it->second == 0) _nameCounts.erase(it);
  ++_nameCounts[newName];
}

void World::FreeNow(GameObject* object, bool parentGoesToo) {
  ++_sceneStamp;
  if (auto it = _nameCounts.find(object->_name); it != _nameCounts.end() && --it->second == 0) _nameCounts.erase(it);
  Untag(object, object->_tag);
  // Children first, as their hooks may still look at the parent. A child whose parent goes as well stays in the
  // parent's list (already marked destroyed, its components gone) until the parent empties it at once: taking
  // each out of a list of thousands would cost the square of their number.
  auto children = object->_transform._children;
  for (Transform* t : children) FreeNow(t->gameObject(), true);
  if (!children.empty()) {
    auto& list = object->_transform._children;
    list.erase(std::remove_if(list.begin(), list.end(), [&](Transform* t) { return !_alive.count(t->gameObject()); }),
               list.end());
  }
  for (auto& c : object->_components) {
    Component* comp = c.get();
    // OnDisable comes before OnDestroy, and a component that was never awakened gets neither.
    if (comp->_enabledState) {
      comp->_enabledState = false;
      comp->OnDisable();
    }
    RoutineScheduler::Instance().StopAll(comp);
    if (comp->_awoken) comp->OnDestroy();
    comp->_destroyed = true;
    _aliveComponents.erase(comp);
    ReleaseKey(comp->_liveKey);
  }
  if (object->_transform._parent) {
    if (!parentGoesToo) {
      auto& siblings = object->_transform._parent->_children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->_transform), siblings.end());
    }
  } else {
    auto& roots = RootList(object);
    roots.erase(std::remove(roots.begin(), roots.end(), &object->_transform), roots.end());
  }
  object->_transform._children.clear();
  // The memory stays until FlushDestroyed sweeps _objects, so pointers left in the lists can still
  // be looked up until then.
  _alive.erase(object);
  ReleaseKey(object->_liveKey);
  _componentsDirty = true;
}

void World::FlushDestroyed() {
  double now = Time::time();
  for (std::size_t i = 0; i < _delayed.size();) {
    if (_delayed[i].at <= now) {
      GameObject* o = _delayed[i].object;
      // The next entry moves into this place, so the index stays where it is.
      _delayed.erase(_delayed.begin() + static_cast<long>(i));
      DestroyObject(o);
    } else {
      ++i;
    }
  }
  // OnDisable and OnDestroy may destroy more; the loop goes on until both queues stay empty, so
  // this is freed in the same flush.
  while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
    auto comps = std::move(_componentDestroyQueue);
    _componentDestroyQueue.clear();
    for (Component* c : comps) {
      // Looked up by address only, so a component that has already gone is not touched.
      if (!_aliveComponents.count(c)) continue;
      if (c->_enabledState) {
        c->_enabledState = false;
        c->OnDisable();
      }
      RoutineScheduler::Instance().StopAll(c);
      if (c->_awoken) c->OnDestroy();
      _aliveComponents.erase(c);
      ReleaseKey(c->_liveKey);
      auto& list = c->_gameObject->_components;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          _components.erase(std::remove(_components.begin(), _components.end(), c), _components.end());
          for (auto& phase : _phases) phase.erase(std::remove(phase.begin(), phase.end(), c), phase.end());
          for (auto& back : _returning) back.erase(std::remove(back.begin(), back.end(), c), back.end());
          _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), c), _pendingStart.end());
          // This frees the component, so the phase, returning and start lists had to let go of its
          // pointer first.
          list.erase(it);
          break;
        }
    }
    auto objects = std::move(_destroyQueue);
    _destroyQueue.clear();
    for (GameObject* o : objects)
      if (_alive.count(o)) FreeNow(o);
  }
  // One sweep serves all objects freed above, instead of a search through every list for each of
  // them.
  if (_componentsDirty) {
    _componentsDirty = false;
    auto dead = [&](Component* c) { return !_aliveComponents.count(c); };
    _components.erase(std::remove_if(_components.begin(), _components.end(), dead), _components.end());
    for (auto& phase : _phases) phase.erase(std::remove_if(phase.begin(), phase.end(), dead), phase.end());
    for (auto& back : _returning) back.erase(std::remove_if(back.begin(), back.end(), dead), back.end());
    _pendingStart.erase(std::remove_if(_pendingStart.begin(), _pendingStart.end(), dead), _pendingStart.end());
    _pendingAwake.erase(std::remove_if(_pendingAwake.begin(), _pendingAwake.end(), dead), _pendingAwake.end());
    _delayed.erase(std::remove_if(_delayed.begin(), _delayed.end(), [&](const Delayed& d) { return !_alive.count(d.object); }),
                   _delayed.end());
    // Objects go last, since they own the components the other lists were pointing to.
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [&](auto& o) { return !_alive.count(o.get()); }),
                   _objects.end());
  }
}

// Persistent roots are left alone. The flush happens here, so the old scene's OnDestroy hooks have
// run before the new builder starts.
void World::UnloadScene() {
  auto roots = _sceneRoots;
  for (Transform* t : roots) DestroyObject(t->gameObject());
  FlushDestroyed();
}

void World::Reset() {
  auto roots = _sceneRoots;
  for (Transform* t : roots) DestroyObject(t->gameObject());
  auto kept = _persistentRoots;
  for (Transform* t : kept) DestroyObject(t->gameObject());
  // Everything has just been destroyed, so the delayed requests have nothing left to do.
  _delayed.clear();
  FlushDestroyed();
  _pendingAwake.clear();
  _buildDepth = 0;
}

template <typename Fn> void World::ForEachLive(Fn fn) {
  // New components wait for the next frame; destroyed ones are skipped.
  std::size_t count = _components.size();
  // The count is fixed at the start, and the second test guards against a list that a hook has
  // made shorter.
  for (std::size_t i = 0; i < count && i < _components.size(); ++i) {
    Component* c = _components[i];
    if (c->_destroyed || !c->_started || !c->_enabledState || c->_gameObject->_destroyed) continue;
    fn(c);
  }
}

void World::RunPendingStarts() {
  // A Start may enable further components; they are started in this same call.
  while (!_pendingStart.empty()) {
    auto batch = std::move(_pendingStart);
    _pendingStart.clear();
    for (Component* c : batch) {
      if (!_aliveComponents.count(c) || c->_destroyed || c->_started) continue;
      if (!c->isActiveAndEnabled()) continue;  // started when it is next enabled
      c->_started = true;
      c->Start();
    }
  }
}

// The order of the table must follow the phase numbers, as the phase is used as its index.
std::uint8_t World::IdleBitOf(int phase) {
  static constexpr std::uint8_t bits[kPhaseCount] = {Component::kIdleFixedUpdate, Component::kIdleUpdate,
                                                     Component::kIdleLateUpdate, Component::kIdleOnGUI};
  return bits[phase];
}

// Only queues the component for the phases it has left, because a phase list may be in the middle
// of a walk; MergeReturning puts it in at a fitting moment.
void World::Relist(Component* c) {
  for (int p = 0; p < kPhaseCount; ++p) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << p);
    if ((c->_listedIn & bit) || (c->_idleHooks & IdleBitOf(p))) continue;
    _returning[p].push_back(c);
  }
}

namespace {
bool CreatedBefore(const Component* a, const Component* b) { return a->instanceId() < b->instanceId(); }
}  // namespace

void World::MergeReturning(int phase) {
  std::vector<Component*>& back = _returning[phase];
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
  std::vector<Component*> add;
  // Checked anew, since the component may have been disabled, destroyed or turned idle after it
  // was queued. Setting the bit at once also drops a second entry of the same component.
  for (Component* c : back)
    if (!(c->_listedIn & bit) && c->_enabledState && !c->_destroyed && !(c->_idleHooks & IdleBitOf(phase))) {
      c->_listedIn |= bit;
      add.push_back(c);
    }
  back.clear();
  if (add.empty()) return;
  std::sort(add.begin(), add.end(), CreatedBefore);
  std::vector<Component*>& list = _phases[phase];
  if (_running == phase) {
    // Each came back from a place inside this walk (it was made before the walk began): the walk grows by them,
    // and those before the current component move it on.
    Component* current = list[_runIndex];
    // Walking ids [2, 5, 9] at 5 (index 1) while 3 and 7 come back: one of them lies before 5, so
    // the index becomes 2 and the count 5. In [2, 3, 5, 7, 9] that is 5 again; 7 still gets its
    // turn in this walk, 3 does not.
    _runIndex += static_cast<std::size_t>(std::lower_bound(add.begin(), add.end(), current, CreatedBefore) - add.begin());
    _runCount += add.size();
  }
  std::vector<Component*> merged;
  merged.reserve(list.size() + add.size());
  std::merge(list.begin(), list.end(), add.begin(), add.end(), std::back_inserter(merged), CreatedBefore);
  // Swaps the contents only, so the reference RunPhase holds to this list stays good.
  list.swap(merged);
}

template <typename Fn> void World::RunPhase(Phase phase, std::uint8_t idleBit, Fn fn) {
  // New components wait for the next frame; destroyed ones are skipped.
  std::vector<Component*>& list = _phases[phase];
  if (!_returning[phase].empty()) MergeReturning(phase);
  // Saved and put back at the end, so that a hook may run another phase without upsetting this
  // walk.
  const int outer = _running;
  const std::size_t outerIndex = _runIndex, outerCount = _runCount;
  _running = phase;
  _runCount = list.size();
  bool drop = false;
  // The index is a member, not a local, so that MergeReturning can shift it when components are
  // put in before the current one.
  for (_runIndex = 0; _runIndex < _runCount && _runIndex < list.size(); ++_runIndex) {
    // The components lie scattered in memory: ask for them, and then their objects, a few ahead.
    if (_runIndex + 8 < _runCount && _runIndex + 8 < list.size()) __builtin_prefetch(list[_runIndex + 8]);
    if (_runIndex + 4 < _runCount && _runIndex + 4 < list.size()) __builtin_prefetch(list[_runIndex + 4]->_gameObject);
    Component* c = list[_runIndex];
    if (c->_destroyed || !c->_started || !c->_enabledState || c->_gameObject->_destroyed) {
      // Disabled components are taken out after the walk. Those not started yet stay listed, and
      // destroyed ones are left to FlushDestroyed.
      drop = drop || !c->_enabledState;
      continue;
    }
    fn(c);
    // Read after the call, as the hook itself may have changed the idle bits.
    drop = drop || (c->_idleHooks & idleBit);
    if (!_returning[phase].empty()) MergeReturning(phase);
  }
  _running = outer;
  _runIndex = outerIndex, _runCount = outerCount;
  // Removal waits until the walk is over, so that no index shifts during it, and it keeps the
  // order of the rest.
  if (drop) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](Component* c) {
                                bool out = (c->_idleHooks & idleBit) || !c->_enabledState;
                                // Clearing the bit is what allows Relist to queue the component
                                // again later.
                                if (out) c->_listedIn &= static_cast<std::uint8_t>(~bit);
                                return out;
                              }),
               list.end());
  }
}

void World::RunFixedUpdate() {
  RunPhase(kFixedPhase, Component::kIdleFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
  RunPhase(kUpdatePhase, Component::kIdleUpdate, [](Component* c) { c->Update(); });
  // By index and with the size read each time: a pass added by another pass still runs in this
  // frame.
  for (std::size_t i = 0; i < _afterUpdate.size(); ++i) _afterUpdate[i]();
}

void World::AddAfterUpdate(void (*pass)()) {
  // Registering the same function again has no effect, so each pass runs once per update, in the
  // order of registration.
  if (std::find(_afterUpdate.begin(), _afterUpdate.end(), pass) == _afterUpdate.end()) _afterUpdate.push_back(pass);
}
void World::RunLateUpdate() {
  RunPhase(kLatePhase, Component::kIdleLateUpdate, [](Component* c) { c->LateUpdate(); });
}
void World::RunGui() { RunPhase(kGuiPhase, Component::kIdleOnGUI, [](Component* c) { c->OnGUI(); }); }
// Goes over all components rather than a phase list, so those with idle frame hooks hear of it
// too.
void World::RunApplicationPause(bool paused) { ForEachLive([&](Component* c) { c->OnApplicationPause(paused); }); }
void World::RunApplicationFocus(bool focused) { ForEachLive([&](Component* c) { c->OnApplicationFocus(focused); }); }

void World::Visit(Transform* t, const std::function<void(GameObject*)>& visit, bool includeInactive,
                  const KindMask* kinds) const {
  GameObject* o = t->gameObject();
  if (o->_destroyed) return;
  // The object's own flag is enough here, as an inactive parent has already ended the descent
  // above it.
  if (!includeInactive && !o->_activeSelf) return;
  // The mask speaks for a whole branch, so an object that gets through may not have the wanted
  // kind itself.
  if (kinds && !o->_kindsBelow.Meets(*kinds)) return;
  visit(o);
  for (std::size_t i = 0; i < t->_children.size(); ++i) Visit(t->_children[i], visit, includeInactive, kinds);
}

void World::ForEachObject(const std::function<void(GameObject*)>& visit, bool includeInactive,
                          const KindMask* kinds) const {
  // Scene trees come first, then the persistent ones, each parent before its children.
  for (std::size_t i = 0; i < _sceneRoots.size(); ++i) Visit(_sceneRoots[i], visit, includeInactive, kinds);
  for (std::size_t i = 0; i < _persistentRoots.size(); ++i)
    Visit(_persistentRoots[i], visit, includeInactive, kinds);
}

}  // namespace umb
