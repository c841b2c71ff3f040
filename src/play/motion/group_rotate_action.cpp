/*
 * Collects the object's whole subtree once at start, then gives every descendant the same local z
 * angle each frame. Children added later are not turned.
 */
#include "play/motion/group_rotate_action.h"

#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace umb {

void GroupRotateAction::Start() {
  _zAngle = 0;
  childrenTransforms.clear();
  std::function<void(Transform*)> collect = [&](Transform* t) {
    childrenTransforms.push_back(t);
    for (Transform* c : t->children()) collect(c);
  };
  // Parents are stored before their children, so index 0 is this object itself and Update starts
  // at 1 to skip it.
  collect(transform());
  childrenEulerAngles.clear();
  for (Transform* t : childrenTransforms) childrenEulerAngles.push_back(t->localEulerAngles());
  nChildren = static_cast<int>(childrenTransforms.size());
}

void GroupRotateAction::Update() {
  _zAngle += rotateSpeed * Time::deltaTime();
  if (nChildren < 2) return;
  for (int i = 1; i < nChildren; ++i) {
    Transform* t = childrenTransforms[static_cast<size_t>(i)];
    if (!t) continue;
    Vec3 e = t->localEulerAngles();
    t->setLocalEulerAngles({e.x, e.y, _zAngle});
  }
}

}  // namespace umb
