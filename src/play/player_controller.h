#pragma once
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/physics/physics_types.h"
#include "play/play_tuning.h"

namespace umb {

class Rigidbody2D;
class Collider2D;
class ParticlesActivator;
class StatTracker;
struct PlayerData;

/// The one-finger character: runs while the finger is down, turns at walls, falls under its own gravity
/// scale (+1 down, -1 up), plays the portal and goal animation and reports to the level's stat tracker.
class PlayerController : public Component {
 public:
  /// The controller created last.
  static inline PlayerController* instance = nullptr;

  Rigidbody2D* physicsBody = nullptr;
  Collider2D* playerCollider = nullptr;
  float moveSpeed = 10;
  float maxSpeed = 10;
  float maxGravity = 15;
  bool isMoveRight = true;
  bool isTouched = false;
  Transform* wallCheck = nullptr;
  Transform* groundCheck = nullptr;
  float wallCheckRadius = PlayerTuning::CheckRadius;
  LayerMask whatIsWall = PlayLayers::WhatIsWall;
  bool isDead = false;
  Transform* selfTransform = nullptr;
  /// Dust while running on the ground (a particle system's object).
  GameObject* smokeEffect = nullptr;
  bool isGrounded = false;
  bool isPortaling = false;
  float savedGravityScale = 1;
  float portalRotateSpeed = 360;
  float portalScaleSpeed = 1;
  Vec3 savedLocalScale{1, 0, 0};
  bool shouldGoal = false;
  bool shouldPortal = false;
  Vec3 portalDestination;
  int layerDefault = PlayLayers::PlayerDead;
  int layerBackup = PlayLayers::Player;
  Vec3 portalPosition;
  float gameTime = 0;
  float levelTime = 0;
  int deadCount = 0;
  /// Templates spawned when gravity flips to up / to down.
  std::string windEffectUp;
  std::string windEffectDown;
  GameObject* glowParticle = nullptr;
  /// The renderer switched off while dead (any component; the sprite renderer on the template).
  Component* spriteRenderer = nullptr;
  ParticlesActivator* _landingEffect = nullptr;
  bool _didGoal = false;
  bool _paused = false;
  /// Run on every landing (a door opened in mid-air waits here); never cleared after running.
  std::function<void()> _hitGroundCallback;
  int _parentLocked = 0;

  // Virtual slots.
  virtual void OnUpdateHitWall();
  virtual void turnBack();
  virtual Vec2 GetLastVelocity();
  virtual void TriggerPrepareCollision(Vec2 velocity);

  void SetupMoveRight(bool moveRight);
  void SetGravityScale(float g);
  void PlayerEnable();
  void PlayerDisable();
  void DoPause();
  void DoResume();
  void gravityChanged();
  void gravityReset();
  void JumpWithVector(Vec2 v);
  void HitPortalToPosition(Vec3 portalPos, Vec3 desPos);
  void hitGoal(Vec3 goalPosition);
  void dead(int enemyIndex);
  void respawnWithData(const PlayerData& data);
  /// Sets the one landing callback (doors).
  void OnHitGround(std::function<void()> callback) { _hitGroundCallback = std::move(callback); }
  bool IsInGround() const { return isGrounded && !isDead; }
  float getGravityScale() const;
  /// The gravity the character has or will have again: the body's, or while it is held at 0 (door, portal,
  /// respawn wait) the value it comes back with. Checkpoints record this one.
  float effectiveGravityScale() const;
  bool isAlive() const { return !isDead; }
  float getGameTime() const { return gameTime; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;

 protected:
  void portal();
  void onPortalAnimationDone();
  void SetCollidersEnabled(bool on);
  void SetRendererEnabled(bool on);
  void SetDustEmission(bool on);
  void ShowGlow(bool show);
  StatTracker* Tracker() const;
  Routine ReappearAfterPortal();
  Routine RestoreGravityAfter(float seconds);

  bool _dustOn = false;
  bool _starting = false;
  bool _startDone = false;
  bool _enableAtStart = false;
  float _suspendedGravity = 1;
  /// Between the end of a teleport's animation and the reappearance.
  bool _reappearing = false;
};

}  // namespace umb
