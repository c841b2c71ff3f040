/*
 * Enters the object in SceneObjectManager's reset registry on enable, takes it out on disable, and
 * passes Reset on to DoReset unless locked.
 */
#include "play/base_reset_object.h"

#include "play/scene_object_manager.h"

namespace umb {

void BaseResetObject::Reset() {
  if (!_resetLocked) DoReset();
}

void BaseResetObject::OnEnable() {
  if (SceneObjectManager* m = SceneObjectManager::Instance()) m->AddReset(this);
}

void BaseResetObject::OnDisable() {
  if (SceneObjectManager* m = SceneObjectManager::Existing()) m->RemoveReset(this);
}

}  // namespace umb
