#include "play/scene_object_manager.h"

#include <algorithm>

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
  if (!obj || std::find(_resetList.begin(), _resetList.end(), obj) != _resetList.end()) return;
  _resetList.push_back(obj);
}

void SceneObjectManager::RemoveReset(IResetObject* obj) {
  _resetList.erase(std::remove(_resetList.begin(), _resetList.end(), obj), _resetList.end());
}

void SceneObjectManager::DoReset() {
  // A reset may enable or disable other objects; work on a copy.
  auto list = _resetList;
  for (IResetObject* obj : list)
    if (std::find(_resetList.begin(), _resetList.end(), obj) != _resetList.end()) obj->Reset();
}

}  // namespace umb
