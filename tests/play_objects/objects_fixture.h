#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/global_data_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "play/checkpoint_manager.h"
#include "play/level_manager.h"
#include "play/objects/object_templates.h"
#include "play/play_events.h"
#include "play/play_registration.h"
#include "play/play_tuning.h"
#include "play/player_controller.h"

namespace umb {

/// A headless little level: physics, tweens, the play and object templates, a floor, the player standing on
/// it and the level manager. Frames last one physics step (0.02 s).
class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The checkpoint manager outlives the world: a level of an earlier test leaves its records behind.
    CheckpointManager::GetInstance().Reset();
    Engine::Instance().RemoveAllSystems();
    Engine::Instance().ResetWorld();
    PlayEvents::ClearAll();
    TweenManager::Instance().KillAll();
    Engine::Instance().AddSystem(std::make_unique<PhysicsSystem>());
    Engine::Instance().AddSystem(std::make_unique<TweenSystem>());
    GlobalDataManager::Instance().PlayType = LevelPlayType::Editor;
    RegisterPlayTemplates();
    RegisterObjectTemplates();
  }
  void TearDown() override {
    CheckpointManager::GetInstance().Reset();
    TweenManager::Instance().KillAll();
    Engine::Instance().ResetWorld();
    Engine::Instance().RemoveAllSystems();
    PlayEvents::ClearAll();
    Time::setTimeScale(1);
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Instance().Step(0.02f);
  }
  /// Steps until `done` holds (at most `limit` frames); false when it never did.
  template <typename F> static bool StepUntil(F done, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  static GameObject* Wall(Vec2 center, Vec2 size) {
    GameObject* w = GameObject::Create("Wall");
    w->setLayer(PlayLayers::Wall);
    w->transform()->setPosition(center);
    w->AddComponent<BoxCollider2D>()->setSize(size);
    return w;
  }

  /// The real player template, enabled as the level start does, with the level manager in charge.
  PlayerController* SpawnPlayer(Vec3 at) {
    GameObject* p = Templates::Instantiate("Play/Player");
    p->transform()->setPosition(at);
    Step();
    player = p->GetComponent<PlayerController>();
    player->PlayerEnable();
    GameObject* lmObj = GameObject::Create("LevelManager");
    levelManager = lmObj->AddComponent<LevelManager>();
    levelManager->respawnDelay = 0.2f;
    levelManager->Initialize(p, nullptr);
    return player;
  }

  static GameObject* Make(const char* path, Vec3 at, float rotation = 0, Vec2 scale = {1, 1}) {
    GameObject* o = Templates::Instantiate(path);
    o->transform()->setPosition(at);
    o->transform()->setLocalEulerAngles({0, 0, rotation});
    o->transform()->setLocalScale({scale.x, scale.y, 1});
    return o;
  }

  Vec3 PlayerPos() const { return player->transform()->position(); }
  Vec2 PlayerVel() const { return player->physicsBody->velocity(); }

  PlayerController* player = nullptr;
  LevelManager* levelManager = nullptr;
};

inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
  if ((a - b).Length() <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not near (" << b.x << ", " << b.y << ")";
}

}  // namespace umb
