/*
 * Supplies the default behaviour of a builder: the create and touch hooks do nothing, so a
 * subclass overrides just the parts its scene needs, while the lookup or creation of a mover is
 * shared.
 */
#include "level/object_builder.h"

#include "platform/engine/game_object.h"
#include "platform/log/debug.h"

namespace umb {

GameObject* ObjectBuilder::CreateMoveTrigger(Transform*) { return nullptr; }
GameObject* ObjectBuilder::CreateMoveLine(Transform*) { return nullptr; }
GameObject* ObjectBuilder::CreateConnector(Transform*) { return nullptr; }
void ObjectBuilder::ProcessTouch(GameObject*) {}
void ObjectBuilder::ProcessTouch(GameObject*, LevelObjectData*) {}

LevelMover* ObjectBuilder::AddMoveActionComp(GameObject* obj) {
  if (!NotDestroyed(obj)) return nullptr;
  // A mover already marked destroyed is passed over, so the object can get a fresh one from the
  // factory.
  for (const auto& c : obj->components())
    if (!c->isDestroyed())
      if (auto* mover = dynamic_cast<LevelMover*>(c.get())) return mover;
  auto& factory = LevelComponentFactories::Mover();
  if (!factory) {
    // The flag belongs to the builder, so a level full of movable objects logs this once per
    // builder.
    if (!_warnedNoMover)
      Debug::Log("No mover component registered; " + obj->name() +
                 " and later movable objects keep their paths without moving");
    _warnedNoMover = true;
    return nullptr;
  }
  return factory(obj);
}

}  // namespace umb
