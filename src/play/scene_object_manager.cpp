/*
 * Keeps reset objects in a vector for order and a map from object to index for quick lookup.
 * Leaving only blanks a slot, and Compact later closes the gaps and rewrites the indices, so both
 * containers must change together.
 */
#include "play/scene_object_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "play/i_reset_object.h"

namespace umb {

SceneObjectManager* SceneObjectManager::Instance() {
  if (NotDestroyed(_instance)) return _instance;
  _instance = nullptr;
  if (auto* found = FindObjectOfType<SceneObjectManager>(true)) return _instance = found;
  // Objects register from OnEnable, which may run before the scene's own registry object exists.
  _instance = GameObject::Create("SceneObjectManager")->AddComponent<SceneObjectManager>();
  return _instance;
}

SceneObjectManager* SceneObjectManager::Existing() {
  return NotDestroyed(_instance) ? _instance : nullptr;
}

void SceneObjectManager::Awake() {
  // The first live registry wins; a later one destroys its whole object.
  if (_instance != this && NotDestroyed(_instance)) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
}

void SceneObjectManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void SceneObjectManager::AddReset(IResetObject* obj) {
  if (!obj || _slots.count(obj)) return;
  _slots.emplace(obj, _resetList.size());
  _resetList.push_back(obj);
}

void SceneObjectManager::RemoveReset(IResetObject* obj) {
  auto it = _slots.find(obj);
  if (it == _slots.end()) return;
  _resetList[it->second] = nullptr;
  _slots.erase(it);
  // Compacting waits for more than 64 holes that also fill over half the list: with 200 entries,
  // 100 holes are kept and the 101st triggers it.
  if (++_holes > 64 && _holes * 2 > _resetList.size()) Compact();
}

void SceneObjectManager::Compact() const {
  std::size_t n = 0;
  for (IResetObject* obj : _resetList)
    if (obj) {
      _slots[obj] = n;
      // `n` never passes the read position, so no unread entry is overwritten and the order holds.
      _resetList[n++] = obj;
    }
  _resetList.resize(n);
  _holes = 0;
}

const std::vector<IResetObject*>& SceneObjectManager::resetList() const {
  if (_holes) Compact();
  return _resetList;
}

void SceneObjectManager::DoReset() {
  // A reset may enable or disable other objects; work on a copy, resetting each that is still registered.
  auto list = resetList();
  // Objects that register during this loop are not in the copy and wait for the next reset.
  for (IResetObject* obj : list)
    if (_slots.count(obj)) obj->Reset();
}

}  // namespace umb
