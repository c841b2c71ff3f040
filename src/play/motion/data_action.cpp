/*
 * Binds an action to one object and runs its update only when the enabled flag changes.
 */
#include "play/motion/data_action.h"

namespace umb {

void DataAction::Initialize(GameObject* obj) {
  if (_initialized) return;
  _object = obj;
  _initialized = obj != nullptr;
}

void DataAction::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  InnerUpdate();
}

}  // namespace umb
