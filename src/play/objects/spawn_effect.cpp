/*
 * Instantiates the template under the parent, then sets its world position and turn, so the
 * parent's own placement does not shift them.
 */
#include "play/objects/spawn_effect.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"

namespace umb {

void SpawnEffect(const std::string& templatePath, Vec3 position, Vec3 eulerAngles, Transform* parent) {
  if (templatePath.empty()) return;
  if (GameObject* fx = Templates::Instantiate(templatePath, parent)) {
    fx->transform()->setPosition(position);
    fx->transform()->setEulerAngles(eulerAngles);
  }
}

}  // namespace umb
