/*
 * Builds the motion objects in code and registers each maker function under its template path. A
 * maker creates the object under the given parent, sets its layer, then adds picture, collider and
 * motion components, with sizes derived from the cell size. RegisterMotionTemplates also fills the
 * two factories through which level code obtains movers and rotators, so it has to run before
 * levels are built from them.
 */
#include "play/motion/motion_templates.h"

#include "level/level_document.h"
#include "level/level_object_links.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/auto_rotate_data_action.h"
#include "play/motion/circular_path_action.h"
#include "play/motion/move_by_action.h"
#include "play/motion/move_by_resetter.h"
#include "play/motion/move_disabler.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_object_trigger.h"
#include "play/motion/object_looks.h"
#include "play/motion/rotate_action.h"
#include "play/play_tuning.h"

namespace umb {

namespace {
using Shape = ObjectLooks::Shape;
// One grid cell as a size. Pictures and colliders are multiples of it, so they keep their
// proportions if kCellSize changes.
const Vec2 kCell{kCellSize, kCellSize};

GameObject* MakeMoveTrigger(Transform* parent) {
  GameObject* go = GameObject::Create("MoveTrigger", parent);
  go->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(go, Shape::Frame, {0.3f, 0.9f, 0.5f, 0.35f}, kCell);
  auto* box = go->AddComponent<BoxCollider2D>();
  // As a trigger the box reports overlaps without blocking whatever enters it.
  box->setIsTrigger(true);
  box->setSize(kCell);
  go->AddComponent<MoveObjectTrigger>();
  return go;
}

GameObject* MakeSpinner(Transform* parent) {
  GameObject* go = GameObject::Create("Spinner", parent);
  go->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(go, Shape::Star, {1, 0.25f, 0.3f, 1}, kCell);
  // The collider covers 0.55 of the cell while the star is drawn at full size, so its outer parts
  // touch nothing.
  go->AddComponent<BoxCollider2D>()->setSize(kCell * 0.55f);
  go->AddComponent<RotateAction>()->rotateSpeed = 120;
  return go;
}

// The root has no picture or collider of its own and serves as the centre. Everything visible or
// solid sits on the child, so moving the root moves the whole orbit.
GameObject* MakeOrbiter(Transform* parent) {
  GameObject* go = GameObject::Create("Orbiter", parent);
  GameObject* orb = GameObject::Create("Orb", go->transform());
  orb->transform()->setLocalPosition({kCellSize * 2, 0, 0});
  orb->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(orb, Shape::Disc, {1, 0.3f, 0.3f, 1}, kCell * 0.8f);
  orb->AddComponent<CircleCollider2D>()->setRadius(kCellSize * 0.35f);
  // The action sits on the orb and is given the root as centre. The orb's local offset of two
  // cells puts it that far from the centre.
  orb->AddComponent<CircularPathAction>()->center = go->transform();
  return go;
}

GameObject* MakeWaypointBlock(Transform* parent) {
  GameObject* go = GameObject::Create("WaypointBlock", parent);
  go->setLayer(PlayLayers::WallObject);
  ObjectLooks::AddSprite(go, Shape::Box, {0.55f, 0.6f, 0.8f, 1}, kCell);
  go->AddComponent<BoxCollider2D>()->setSize(kCell);
  auto* mover = go->AddComponent<MoveByAction>();
  // Points are steps that get summed, not absolute places: the block stands at its start and the
  // second point lies three cells to the right. With the default Reverse rule it travels between
  // these two.
  mover->points = {{0, 0, 0}, {kCellSize * 3, 0, 0}};
  mover->moveSpeed = 1.5f;
  mover->delayBetweenPoints = 0.5f;
  go->AddComponent<MoveByResetter>();
  go->AddComponent<MoveDisabler>();
  return go;
}
}  // namespace

void RegisterMotionTemplates() {
  Templates::Register(MotionTemplatePaths::MoveTrigger, MakeMoveTrigger);
  Templates::Register(MotionTemplatePaths::Spinner, MakeSpinner);
  Templates::Register(MotionTemplatePaths::Orbiter, MakeOrbiter);
  Templates::Register(MotionTemplatePaths::WaypointBlock, MakeWaypointBlock);
  // Document objects made movable or self-rotating get their play parts through the map builder.
  LevelComponentFactories::Mover() = [](GameObject* o) -> LevelMover* { return o->AddComponent<MoveObjectAction>(); };
  // The factories return the level's interface types, so level code can add these parts without
  // knowing the play classes.
  LevelComponentFactories::AutoRotator() = [](GameObject* o) -> LevelAutoRotator* {
    return o->AddComponent<AutoRotateLink>();
  };
}

}  // namespace umb
