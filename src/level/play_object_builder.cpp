/*
 * Instantiates the trigger template under the given parent, once per CreateMoveTrigger call.
 */
#include "level/play_object_builder.h"

#include "platform/engine/scenes.h"

namespace umb {

GameObject* PlayObjectBuilder::CreateMoveTrigger(Transform* parent) {
  return Templates::Instantiate(_triggerTemplate, parent);
}

}  // namespace umb
