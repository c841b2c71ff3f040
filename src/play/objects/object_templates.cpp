/*
 * Builds level objects in code and registers each builder under a template path. A builder creates
 * an object below the given parent, adds the sprites, colliders and behaviour it needs and returns
 * it. AddBox, Child, AddGlow and MakeEnemy hold the shared steps. The gravity timer takes another
 * way: MapLoader receives its factory directly. RegisterObjectTemplates has to run before any of
 * these paths is instantiated.
 */
#include "play/objects/object_templates.h"

#include "level/level_document.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/map_loader.h"
#include "play/motion/key_door_anim.h"
#include "play/motion/motion_templates.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_platform.h"
#include "play/motion/object_looks.h"
#include "play/motion/sensor_object.h"
#include "play/objects/door.h"
#include "play/objects/enemy_controller.h"
#include "play/objects/enemy_exploise_action.h"
#include "play/objects/exploise_action.h"
#include "play/objects/gravity_button_controller.h"
#include "play/objects/gravity_changer.h"
#include "play/objects/gravity_changer_object.h"
#include "play/objects/guide_controller.h"
#include "play/objects/jump_action.h"
#include "play/objects/jump_effect_culler.h"
#include "play/objects/key.h"
#include "play/objects/sensor.h"
#include "play/objects/sprite_culler_disabler.h"
#include "play/play_tuning.h"

namespace umb {

namespace {
using Shape = ObjectLooks::Shape;
// Sizes written as multiples of kCell follow the grid; boxes given in plain numbers, such as 0.56,
// keep their size when kCellSize changes.
const Vec2 kCell{kCellSize, kCellSize};

BoxCollider2D* AddBox(GameObject* go, Vec2 size, bool trigger, Vec2 offset = {}) {
  auto* box = go->AddComponent<BoxCollider2D>();
  box->setSize(size);
  box->setOffset(offset);
  box->setIsTrigger(trigger);
  return box;
}

GameObject* Child(GameObject* parent, const std::string& name) { return GameObject::Create(name, parent->transform()); }

// The touch box is chosen apart from the full-cell picture, so the deadly area can follow the
// shape. The index stays 0 until SetIndex is called.
GameObject* MakeEnemy(Transform* parent, const char* name, Shape shape, Vec2 box, Vec2 offset) {
  GameObject* go = GameObject::Create(name, parent);
  go->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(go, shape, {1, 0.22f, 0.3f, 1}, kCell);
  AddBox(go, box, true, offset);
  go->AddComponent<EnemyController>();
  go->AddComponent<SpriteCullerDisabler>();
  return go;
}

// The box is 0.3 high and centred at -0.14, so it reaches from -0.29 to 0.01 and the space above
// it is harmless.
GameObject* MakeSpike(Transform* p) { return MakeEnemy(p, "Spike", Shape::Spike, {0.44f, 0.3f}, {0, -0.14f}); }
GameObject* MakeRectEnemy(Transform* p) { return MakeEnemy(p, "RectEnemy", Shape::Box, {0.56f, 0.56f}, {}); }

GameObject* MakeSpikeTrap(Transform* parent) {
  GameObject* go = MakeEnemy(parent, "SpikeTrap", Shape::Spike, {0.44f, 0.3f}, {0, -0.14f});
  auto* mover = go->AddComponent<MoveObjectAction>();
  // The stops are the start place and one cell below it, both with speed 1.5. Cycle and trigger
  // stay at the mover's defaults, unlike the door's.
  mover->PathElements = {MoveElement({0, 0, 0}, 0.5f, 1.5f), MoveElement({0, -kCellSize, 0}, 0.5f, 1.5f)};
  return go;
}

GameObject* MakeGravityButton(Transform* parent) {
  GameObject* go = GameObject::Create("GravityButton", parent);
  go->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(go, Shape::Arrow, {0.3f, 0.75f, 1, 1}, kCell * 0.8f);
  AddBox(go, {0.5f, 0.4f}, true);
  // Only the distance is set here, as Start works out the direction from the turn and scale and
  // overwrites any earlier one.
  go->AddComponent<GravityButtonController>()->moveDistance = kCellSize;
  return go;
}

GameObject* MakeJumper(Transform* parent) {
  GameObject* go = GameObject::Create("Jumper", parent);
  go->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(go, Shape::Arrow, {0.4f, 1, 0.45f, 1}, kCell);
  // The flat box spans heights from -0.27 to 0.03; JumpAction::Start makes it a 0.56 square for a
  // sideways jumper.
  AddBox(go, {0.56f, 0.3f}, true, {0, -0.12f});
  go->AddComponent<JumpAction>()->jumpHeight = 7;
  GameObject* glow = Child(go, "JumpGlow");
  ObjectLooks::AddSprite(glow, Shape::Glow, {0.4f, 1, 0.45f, 0.5f}, kCell * 1.4f, true);
  // The culler looks up the collider, the action and a renderer in its own Start, so they only
  // have to exist by then.
  go->AddComponent<JumpEffectCuller>();
  return go;
}

GameObject* MakeGravityMarker(Transform* parent) {
  GameObject* go = GameObject::Create("GravityChanger", parent);
  ObjectLooks::AddSprite(go, Shape::Diamond, {0.85f, 0.85f, 0.95f, 1}, kCell * 0.7f);
  auto* marker = go->AddComponent<GravityChangerObject>();
  GameObject* blue = Child(go, "GlowBlue");
  marker->_glowBlue = ObjectLooks::AddSprite(blue, Shape::Glow, {0.25f, 0.5f, 1, 0.9f}, kCell * 2.5f, true);
  GameObject* red = Child(go, "GlowRed");
  marker->_glowRed = ObjectLooks::AddSprite(red, Shape::Glow, {1, 0.25f, 0.25f, 0.9f}, kCell * 2.5f, true);
  // Blue on and red off is the look of normal gravity, kept until SetGravity passes the real
  // value.
  red->SetActive(false);
  return go;
}

// The sprite begins in the animation's first colour, so starting it causes no jump. With autoStart
// off the owner has to play it, as Door does when it opens.
KeyDoorAnim* AddGlow(GameObject* parent, const std::string& name, Shape shape, Rgba from, Rgba to, Vec2 size) {
  GameObject* g = Child(parent, name);
  ObjectLooks::AddSprite(g, shape, from, size, true);
  auto* anim = g->AddComponent<KeyDoorAnim>();
  anim->fromColor = from;
  anim->toColor = to;
  anim->animTime = 0.5f;
  anim->autoStart = false;
  return anim;
}

GameObject* MakeMovingPlatform(Transform* parent) {
  GameObject* go = GameObject::Create("MovingPlatform", parent);
  go->setTag("MovingPlatform");
  go->setLayer(PlayLayers::WallObject);
  ObjectLooks::AddSprite(go, Shape::Box, {0.7f, 0.75f, 0.9f, 1}, kCell);
  auto* rb = go->AddComponent<Rigidbody2D>();
  // A kinematic body is not moved by gravity or by what hits it, so the mover alone decides its
  // place.
  rb->setBodyType(Rigidbody2D::BodyType::Kinematic);
  AddBox(go, kCell, false);
  go->AddComponent<MoveObjectAction>();
  auto* platform = go->AddComponent<MovePlatform>();
  platform->_activateAnim = AddGlow(go, "Glow", Shape::Halo, {0.5f, 0.8f, 1, 0.35f}, {0.5f, 0.8f, 1, 1}, kCell);
  platform->_activateAnim2 = AddGlow(go, "Icon", Shape::Diamond, {1, 1, 1, 0.3f}, {1, 1, 1, 1}, kCell);
  return go;
}

GameObject* MakeKey(Transform* parent) {
  GameObject* go = GameObject::Create("Key", parent);
  go->setLayer(PlayLayers::Item);
  auto* key = go->AddComponent<Key>();
  // Set here, so Key::Start needs no lookup. The door is linked later.
  key->_displayer = ObjectLooks::AddSprite(go, Shape::Key, {1, 0.85f, 0.3f, 1}, kCell * 0.8f);
  AddBox(go, {0.5f, 0.5f}, true);
  return go;
}

GameObject* MakeDoor(Transform* parent) {
  GameObject* go = GameObject::Create("Door", parent);
  go->setLayer(PlayLayers::WallObject);
  ObjectLooks::AddSprite(go, Shape::Box, {0.95f, 0.8f, 0.35f, 1}, kCell);
  AddBox(go, kCell, false);
  go->AddComponent<MoveObjectAction>()->SetDoorMover(true);  // before the map builder sees it
  auto* door = go->AddComponent<Door>();
  // Only the length counts, since the door's turn gives the direction: one cell, covered in 1.5
  // seconds.
  door->openDistance = {0, kCellSize};
  door->openTime = 1.5f;
  door->glowEffect = AddGlow(go, "Glow", Shape::Frame, {1, 1, 1, 1}, {0, 0, 1, 1}, kCell);
  door->glowEffect->loop = false;  // blue while it slides, white again after: one run each way
  return go;
}

GameObject* MakeGuide(Transform* parent) {
  GameObject* go = GameObject::Create("Guide", parent);
  go->setLayer(PlayLayers::Item);
  // The area reaches two cells from the centre each way.
  AddBox(go, kCell * 4, true);
  auto* guide = go->AddComponent<GuideController>();
  GameObject* picture = Child(go, "GuidePicture");
  picture->transform()->setLocalPosition({0, kCellSize * 1.5f, 0});
  // Alpha 0 equals the guide's default startAlpha, so the picture does not show before Start has
  // run.
  ObjectLooks::AddSprite(picture, Shape::Arrow, {1, 1, 1, 0}, kCell);
  guide->guideSprite = picture;
  return go;
}

GameObject* MakeSensor(Transform* parent) {
  GameObject* go = GameObject::Create("Sensor", parent);
  go->setLayer(PlayLayers::Item);
  AddBox(go, kCell * 2, true);
  go->AddComponent<Sensor>();
  return go;
}

/// A platform only meets a trigger when one side is a dynamic body; these sit still with gravity off.
void AddStillBody(GameObject* go) {
  auto* rb = go->AddComponent<Rigidbody2D>();
  // Without this the body would fall from its place once physics runs.
  rb->setGravityScale(0);
  rb->setFreezeRotation(true);
}

GameObject* MakeBreakable(Transform* parent) {
  GameObject* go = GameObject::Create("Breakable", parent);
  go->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(go, Shape::Frame, {0.8f, 0.6f, 0.4f, 1}, kCell);
  AddStillBody(go);
  // At 0.9 of a cell the box leaves 0.05 of a cell free on each side, so a platform passing
  // through the next cell does not smash it.
  AddBox(go, kCell * 0.9f, true);
  go->AddComponent<ExploiseAction>();
  return go;
}

GameObject* MakeExplodingEnemy(Transform* parent) {
  GameObject* go = GameObject::Create("ExplodingEnemy", parent);
  go->setLayer(PlayLayers::Item);
  ObjectLooks::AddSprite(go, Shape::Disc, {1, 0.4f, 0.2f, 1}, kCell * 0.9f);
  AddStillBody(go);
  AddBox(go, kCell * 0.8f, true);
  go->AddComponent<EnemyExploiseAction>();
  return go;
}

GameObject* MakeBurst(Transform* parent, const char* name, Rgba color) {
  GameObject* go = GameObject::Create(name, parent);
  ObjectLooks::AddSprite(go, Shape::Glow, color, kCell * 2, true);
  // The burst removes itself after 0.4 seconds, so whoever spawns it has no clean-up to do and
  // must not keep a plain pointer to it.
  Destroy(go, 0.4f);
  return go;
}

IGravityTimer* MakeGravityTimer(GameObject* host, float changeTime, PlayerController* player) {
  auto* timer = host->AddComponent<GravityChanger>();
  timer->changeTime = changeTime;
  timer->currentTime = changeTime;
  timer->SetPlayer(player);
  // The timer waits switched off, so gravity does not flip until GravityDisabler enables it.
  timer->setEnabled(false);
  // A marker has to exist already to be found here; without one the timer still works, only with
  // no glow to show it.
  if (auto* marker = FindObjectOfType<GravityChangerObject>()) marker->SetGravity(timer, player);
  return timer;
}
}  // namespace

// Key and the breakable objects name their effects by string, so those strings must match the
// paths registered here.
void RegisterObjectTemplates() {
  namespace P = ObjectTemplatePaths;
  Templates::Register(P::Spike, MakeSpike);
  Templates::Register(P::RectEnemy, MakeRectEnemy);
  Templates::Register(P::SpikeTrap, MakeSpikeTrap);
  Templates::Register(P::GravityButton, MakeGravityButton);
  Templates::Register(P::Jumper, MakeJumper);
  Templates::Register(P::GravityChanger, MakeGravityMarker);
  Templates::Register(P::MovingPlatform, MakeMovingPlatform);
  Templates::Register(P::Key, MakeKey);
  Templates::Register(P::Door, MakeDoor);
  Templates::Register(P::Guide, MakeGuide);
  Templates::Register(P::Sensor, MakeSensor);
  Templates::Register(P::Breakable, MakeBreakable);
  Templates::Register(P::ExplodingEnemy, MakeExplodingEnemy);
  Templates::Register(P::KeyPickupEffect, [](Transform* p) { return MakeBurst(p, "KeyPickup", {1, 0.9f, 0.4f, 0.8f}); });
  Templates::Register(P::ExplosionEffect, [](Transform* p) { return MakeBurst(p, "Explosion", {1, 0.5f, 0.2f, 0.9f}); });
  MapLoader::SetGravityTimerFactory(MakeGravityTimer);
  RegisterMotionTemplates();
}

}  // namespace umb
