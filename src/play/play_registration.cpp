/*
 * Registers the factories that build the player, its effects, the level items and the level scene,
 * each under a string name. Nothing is built at registration; a factory runs when its name is
 * instantiated or its scene is loaded. Items come in two layers: the "Items/..." factories make
 * the working object, and the "LevelObjects/..." ones instantiate those by name and add a picture.
 * Names are plain strings shared between factories and the fields that refer to them, so a renamed
 * template must be changed in each place.
 */
#include "play/play_registration.h"

#include <vector>

#include "core/game_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/sprite_renderer.h"
#include "play/camera_shake.h"
#include "play/effect_manager.h"
#include "play/goal.h"
#include "play/level_manager.h"
#include "play/level_view.h"
#include "play/map_loader.h"
#include "play/new_check_point.h"
#include "play/particles_activator.h"
#include "play/play_tuning.h"
#include "play/player_controller2.h"
#include "play/portal_controller.h"
#include "play/run_recorder.h"
#include "play/scene_object_manager.h"
#include "play/smooth_follow_camera2d.h"
#include "play/start_point.h"
#include "play/wall_hit_detection.h"

namespace umb {

namespace {

// The list is created on first use, so it is ready even when an extension is added during static
// initialisation. Returning a reference lets AddLevelSceneExtension and the scene factory share
// one list.
std::vector<std::function<void()>>& LevelSceneExtensions() {
  static std::vector<std::function<void()>> extensions;
  return extensions;
}

// The wall probe layer meets walls only (idempotent; the collision matrix lives for the process).
void SetupWallProbeLayer() {
  // The third argument is true for layers to ignore, so both wall layers get false, which also
  // turns their contacts back on if they had been off.
  for (int layer = 0; layer < 32; ++layer)
    Physics2D::IgnoreLayerCollision(PlayLayers::WallProbe, layer,
                                    layer != PlayLayers::Wall && layer != PlayLayers::WallObject);
}

// Builds the body first, then the probe and effect children, and wires them into the controller by
// pointer. The children hang from the player so that they move, turn and scale with it.
GameObject* BuildPlayer(Transform* parent) {
  SetupWallProbeLayer();
  World::BuildScope scope;
  GameObject* p = GameObject::Create("Player", parent);
  p->setTag("Player");
  p->setLayer(PlayLayers::Player);
  auto* body = p->AddComponent<Rigidbody2D>();
  body->setFreezeRotation(true);
  // Continuous collision keeps a full-speed fall from skipping a one-tile floor.
  body->setUseContinuous(true);
  auto* box = p->AddComponent<BoxCollider2D>();
  box->setSize({PlayerTuning::BodySize, PlayerTuning::BodySize});
  // Without friction the box slides along floors and walls instead of being slowed or held by
  // them.
  box->setFriction(0);
  auto* pc = p->AddComponent<PlayerController2>();
  pc->physicsBody = body;
  pc->playerCollider = box;
  pc->moveSpeed = PlayerTuning::MoveSpeed;
  pc->maxSpeed = PlayerTuning::MaxSpeed;
  pc->maxGravity = PlayerTuning::MaxGravity;
  pc->wallCheckRadius = PlayerTuning::CheckRadius;
  pc->whatIsWall = PlayLayers::WhatIsWall;
  // This is a different layer from the one the object itself is given above.
  pc->layerDefault = PlayLayers::PlayerDead;
  pc->portalRotateSpeed = PlayerTuning::PortalRotateSpeed;
  pc->portalScaleSpeed = PlayerTuning::PortalScaleSpeed;
  pc->windEffectUp = "Play/WindUp";
  pc->windEffectDown = "Play/WindDown";
  GameObject* wall = GameObject::Create("wallCheck", p->transform());
  wall->transform()->setLocalPosition({PlayerTuning::WallCheckX, 0, 0});
  pc->wallCheck = wall->transform();
  GameObject* ground = GameObject::Create("groundCheck", p->transform());
  ground->transform()->setLocalPosition({0, PlayerTuning::GroundCheckY, 0});
  pc->groundCheck = ground->transform();
  GameObject* hit = GameObject::Create("WallHitDetection", p->transform());
  hit->setLayer(PlayLayers::WallProbe);
  auto* trigger = hit->AddComponent<BoxCollider2D>();
  trigger->setSize({PlayerTuning::WallTriggerWidth, PlayerTuning::WallTriggerHeight});
  // Shifting by half the width puts one edge on the player's centre, so the trigger reaches only
  // towards local +x. A width of 0.6 gives an offset of 0.3 and a reach from 0 to 0.6.
  trigger->setOffset({PlayerTuning::WallTriggerWidth / 2, 0});
  trigger->setIsTrigger(true);
  auto* detect = hit->AddComponent<WallHitDetection>();
  detect->_player = pc;
  detect->_wallLayer = PlayLayers::WhatIsWall;
  GameObject* glow = GameObject::Create("Glow", p->transform());
  // Local z 1 sets the glow farther from the camera, which the level scene places at z -10, than
  // the player's own sprite.
  glow->transform()->setLocalPosition({0, 0, 1});
  pc->glowParticle = glow;
  GameObject* dust = GameObject::Create("Dust", p->transform());
  dust->transform()->setLocalPosition({0, PlayerTuning::GroundCheckY, 0});
  pc->smokeEffect = dust;
  GameObject* landing = GameObject::Create("LandingEffect", p->transform());
  landing->transform()->setLocalPosition({0, PlayerTuning::GroundCheckY, 0});
  // The activator can be added before the landing object is dressed, because it looks for particle
  // systems only when first used.
  pc->_landingEffect = landing->AddComponent<ParticlesActivator>();
  LevelView::DressPlayer(p, glow, dust, landing);
  // No step above adds a SpriteRenderer to the player, so this lookup has to follow DressPlayer.
  pc->spriteRenderer = p->GetComponent<SpriteRenderer>();
  return p;
}

// Shared base of the one-shot effects, which differ in colour, particle count, speed and seed.
GameObject* BuildEffect(const char* name, Transform* parent, Rgba color, int count, float speed, unsigned seed) {
  GameObject* o = GameObject::Create(name, parent);
  LevelView::AddBurst(o, color, count, speed, 0.22f, seed);
  o->AddComponent<ParticlesActivator>();
  // The delay counts from building, so a copy removes itself and whoever spawned it need not keep
  // track of it.
  Destroy(o, 2.0f);
  return o;
}

// Gives an item a centred trigger box on the Item layer, which detects overlap without blocking
// movement; the caller adds the behaviour.
GameObject* BuildTrigger(const char* name, Transform* parent, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->setLayer(PlayLayers::Item);
  auto* box = o->AddComponent<BoxCollider2D>();
  box->setSize(size);
  box->setIsTrigger(true);
  return o;
}

// The document level builder places items from "LevelObjects/..." templates; in play these are the items of
// this module with their pictures (the built-in levels dress the bare "Items/..." ones themselves).
GameObject* DressedItem(const char* itemPath, Transform* parent, const char* picture, Rgba color, float size,
                        Rgba glowColor, float glowSize) {
  World::BuildScope scope;
  GameObject* o = Templates::Instantiate(itemPath, parent);
  // A missing item template yields null here, and the caller gets that null back.
  if (!o) return nullptr;
  // An item that already has a renderer keeps its own picture, colour and size.
  if (!o->GetComponent<SpriteRenderer>()) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->setSprite(ProceduralTextures::GetSprite(picture));
    r->setColor(color);
    r->setSize({size, size});
  }
  // A glow size of 0 means no glow child, and the glow colour is then never read.
  if (glowSize > 0) {
    GameObject* glow = GameObject::Create("ItemGlow", o->transform());
    auto* g = glow->AddComponent<SpriteRenderer>();
    g->setSprite(ProceduralTextures::GetSprite("glow"));
    g->setColor(glowColor);
    g->setSize({glowSize, glowSize});
    // Additive blending brightens what lies behind the glow, and leaving it unlit keeps scene
    // lights from changing its colour.
    g->setAdditive(true);
    g->setLit(false);
  }
  return o;
}

}  // namespace

void RegisterPlayTemplates() {
  Templates::Register("Play/Player", BuildPlayer);
  // Both names share one builder, so a change to BuildPlayer reaches both, and the root object is
  // called "Player" either way.
  Templates::Register("Play/PlayerEditor", BuildPlayer);
  Templates::Register("Play/DeathEffect", [](Transform* parent) {
    return BuildEffect("DeathEffect", parent, {1, 0.5f, 0.55f, 1}, 48, 3.6f, 31);
  });
  Templates::Register("Play/RespawnEffect", [](Transform* parent) {
    return BuildEffect("RespawnEffect", parent, {0.4f, 0.9f, 1, 1}, 18, 1.6f, 32);
  });
  Templates::Register("Play/WindUp", [](Transform* parent) {
    GameObject* o = BuildEffect("WindUp", parent, {0.6f, 0.8f, 1, 0.8f}, 12, 2.5f, 33);
    if (auto* p = o->GetComponent<ParticleSystem>()) {
      // The burst is aimed after BuildEffect returns; 90 here and -90 in "Play/WindDown" point the
      // two winds in opposite directions with the same spread.
      p->shapeAngle = 90;
      p->shapeSpread = 30;
    }
    return o;
  });
  Templates::Register("Play/WindDown", [](Transform* parent) {
    GameObject* o = BuildEffect("WindDown", parent, {0.6f, 0.8f, 1, 0.8f}, 12, 2.5f, 34);
    if (auto* p = o->GetComponent<ParticleSystem>()) {
      p->shapeAngle = -90;
      p->shapeSpread = 30;
    }
    return o;
  });
  Templates::Register("Play/HitWallEffect", [](Transform* parent) {
    // Built without BuildEffect because the effect manager's pool uses this template: the timed
    // Destroy there would take copies away from the pool.
    GameObject* o = GameObject::Create("HitWallEffect", parent);
    LevelView::AddBurst(o, {0.7f, 0.9f, 1, 0.9f}, 8, 1.8f, 0.08f, 35);
    // A copy stays quiet when created and bursts only when told to play.
    if (auto* p = o->GetComponent<ParticleSystem>()) p->playOnAwake = false;
    o->AddComponent<ParticlesActivator>();
    return o;
  });
  Templates::Register("Play/CheckpointMarker", [](Transform* parent) {
    GameObject* o = GameObject::Create("CheckpointMarker", parent);
    // The manager shows markers at a tenth of their scale.
    auto* r = o->AddComponent<SpriteRenderer>();
    r->setSprite(ProceduralTextures::GetSprite("checkpoint"));
    r->setColor({0.5f, 1, 0.7f, 0.8f});
    // At a tenth of the scale, 2.6 shows as 0.26 units.
    r->setSize({2.6f, 2.6f});
    r->setLit(false);
    return o;
  });
  Templates::Register("Play/AttemptText", [](Transform* parent) {
    GameObject* o = GameObject::Create("AttemptText", parent);
    LevelView::DressAttemptText(o);
    return o;
  });
  Templates::Register("Items/Start", [](Transform* parent) {
    // A start point has no collider; it is an object with a place and a StartPoint component.
    GameObject* o = GameObject::Create("Start", parent);
    o->AddComponent<StartPoint>();
    return o;
  });
  Templates::Register("Items/Goal", [](Transform* parent) {
    World::BuildScope scope;
    GameObject* o = BuildTrigger("Goal", parent, {0.5f, 0.5f});
    o->AddComponent<Goal>();
    return o;
  });
  Templates::Register("Items/Checkpoint0", [](Transform* parent) {
    World::BuildScope scope;
    GameObject* o = BuildTrigger("Checkpoint0", parent, {0.64f, 0.64f});
    auto* cp = o->AddComponent<NewCheckPoint>();
    GameObject* glow = GameObject::Create("Glow", o->transform());
    // Despite its name, the field takes the glow object, not a renderer.
    cp->_glowRenderer = glow;
    LevelView::DressCheckpoint(o, glow);
    return o;
  });
  Templates::Register("Items/Teleport", [](Transform* parent) {
    World::BuildScope scope;
    GameObject* o = BuildTrigger("Teleport", parent, {0.4f, 0.4f});
    o->AddComponent<PortalController>();
    return o;
  });
  RegisterDocumentItemTemplates();
}

void RegisterDocumentItemTemplates() {
  Templates::Register("LevelObjects/Start", [](Transform* parent) {
    // The bare item is looked up by name when this factory runs, so the order in which the two are
    // registered does not matter.
    return DressedItem("Items/Start", parent, "ui_ring", {1, 1, 1, 0.25f}, 0.5f, {}, 0);
  });
  Templates::Register("LevelObjects/Goal", [](Transform* parent) {
    // The picture is 0.6 wide over a 0.5 trigger, so the player can overlap its rim by 0.05 on a
    // side before touching the goal.
    return DressedItem("Items/Goal", parent, "goal", {0.75f, 0.45f, 1, 1}, 0.6f, {0.7f, 0.4f, 1, 0.9f}, 1.9f);
  });
  Templates::Register("LevelObjects/Checkpoint", [](Transform* parent) {
    return DressedItem("Items/Checkpoint0", parent, "checkpoint", {0.55f, 1, 0.7f, 1}, 0.64f, {}, 0);
  });
  Templates::Register("LevelObjects/Teleport", [](Transform* parent) {
    // Here the 0.6 picture reaches 0.1 past the 0.4 trigger on each side.
    return DressedItem("Items/Teleport", parent, "portal", {0.2f, 1, 1, 1}, 0.6f, {0.2f, 0.9f, 1, 0.7f}, 1.3f);
  });
}

// Registers a factory that creates the camera, then the manager, then the map loader, and runs the
// added extensions last.
void RegisterLevelScene() {
  Scenes::Register(std::string(GameConfig::SCENE_LEVEL), [] {
    World::BuildScope scope;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    LevelView::SetupScene(cam);
    auto* follow = cam->AddComponent<SmoothFollowCamera2D>();
    follow->smoothTime = PlayerTuning::CameraSmoothTime;
    follow->viewSize = PlayerTuning::CameraSize;
    auto* shake = cam->AddComponent<CameraShake>();
    // Wall hit: a short tick; death: a hard jolt; door: a long rumble while it slides.
    ShakeAsset wall;
    wall.Strength = {0.06f, 0.06f, 0};
    wall.Duration = 0.12f;
    wall.Vibrato = 4;
    ShakeAsset die;
    // A strength of 0 in z keeps the shake in the level's plane, so the camera's distance does not
    // change.
    die.Strength = {0.25f, 0.25f, 0};
    die.Duration = 0.35f;
    die.Vibrato = 10;
    ShakeAsset door;
    door.Strength = {0.08f, 0.08f, 0};
    door.Duration = 1.0f;
    door.Vibrato = 20;
    // The order gives wall index 0, die 1 and door 2; put new presets at the end so that these
    // indexes stay the same.
    shake->ShakePresets = {wall, die, door};

    GameObject* manager = GameObject::Create("LevelManager");
    auto* lm = manager->AddComponent<LevelManager>();
    lm->respawnDelay = PlayerTuning::RespawnDelay;
    manager->AddComponent<SceneObjectManager>();
    // Reads the finger and the character only: the run is the same with or without it.
    manager->AddComponent<RunRecorder>();
    auto* effects = manager->AddComponent<EffectManager>();
    // This must match the name registered in RegisterPlayTemplates.
    effects->_hitWallPool.SetTemplate("Play/HitWallEffect");

    GameObject* loader = GameObject::Create("MapLoader");
    loader->AddComponent<MapLoader>();
    // Extensions run in the order they were added, when the camera, manager and loader already
    // exist. The list is read at this point, so one added after RegisterLevelScene still counts if
    // it comes before the scene is built.
    for (auto& extend : LevelSceneExtensions()) extend();
  });
}

// An extension stays in the list for the life of the process and runs again each time the scene is
// built; adding the same one twice runs it twice. Do not call this from inside an extension, since
// the scene factory is then looping over the same vector.
void AddLevelSceneExtension(std::function<void()> build) { LevelSceneExtensions().push_back(std::move(build)); }

}  // namespace umb
