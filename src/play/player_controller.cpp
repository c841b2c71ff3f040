/*
 * Drives the character's life in a level: Update turns touch into horizontal speed or plays the
 * portal animation, while FixedUpdate probes for walls and ground and reacts to a turn or a
 * landing. Portals and the goal share one shrink animation, and the shouldPortal and shouldGoal
 * flags decide at its end between a teleport and the next screen. Death switches the character off
 * until respawnWithData puts a recorded state back. Gravity is held at 0 during waits, so
 * savedGravityScale and _suspendedGravity carry the value that comes back. An enable that comes
 * before Start is remembered and applied there.
 */
#include "play/player_controller.h"

#include <cmath>
#include <sstream>

#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/log/debug.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "play/checkpoint_manager.h"
#include "play/effect_manager.h"
#include "play/level_manager.h"
#include "play/level_view.h"
#include "play/level_object_hooks.h"
#include "play/map_loader.h"
#include "play/particles_activator.h"
#include "play/play_interfaces.h"
#include "play/play_sound.h"
#include "play/player_data.h"
#include "play/render_bridge.h"
#include "play/smooth_follow_camera2d.h"
#include "play/touch_input.h"
#include "services/analytics/stat_tracker.h"

namespace umb {

namespace {
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
// Moves toward 0 by `step`, keeping the sign (0 counts as positive).
float ShrinkToward0(float v, float step) {
  float s = Sign(v);
  float m = std::fabs(v) - step;
  // A step past 0 stops at 0: -0.01 with step 0.02 gives m = -0.01, and without the cut the result
  // would be +0.01, a mirrored picture.
  return s * (m < 0 ? 0 : m);
}
}  // namespace

// Looked up afresh on each call, because the level manager may be gone; null then, so callers test
// the result.
StatTracker* PlayerController::Tracker() const {
  LevelManager* lm = LevelManager::instance;
  return NotDestroyed(lm) ? lm->Tracker() : nullptr;
}

void PlayerController::Awake() {
  instance = this;
  if (!physicsBody) physicsBody = GetComponent<Rigidbody2D>();
  if (!playerCollider) playerCollider = GetComponent<Collider2D>();
}

void PlayerController::Start() {
  isDead = false;
  selfTransform = transform();
  savedLocalScale = transform()->localScale();
  SetDustEmission(false);
  layerBackup = gameObject()->layer();
  // Switching off during start-up must not overwrite the stored try time that step 3 reads back: the level
  // time carries over from earlier visits of this level.
  _starting = true;
  PlayerDisable();
  _starting = false;
  _startDone = true;
  // A start pan that ended before this first step (a pan without points) has released the character already.
  if (_enableAtStart) PlayerEnable();
  gameTime = 0;
  StatTracker* tracker = Tracker();
  levelTime = tracker ? tracker->GetCurrentLevelTime() : 0;
  deadCount = 0;
  transform()->setLocalScale({isMoveRight ? 1.0f : -1.0f, savedLocalScale.y, savedLocalScale.z});
  if (tracker) {
    tracker->IncreaseAttemptCount();
    tracker->TrackLevelStart();
  }
}

void PlayerController::OnDestroy() {
  // A newer controller may have taken the slot already; its pointer must survive this one's end.
  if (instance == this) instance = nullptr;
}

// Stores the level time whenever the component is switched off, so a death, which disables it,
// saves the time too.
void PlayerController::OnDisable() {
  if (_starting) return;
  if (StatTracker* tracker = Tracker()) tracker->SetLevelTryTime(UserDefault::getCurrentLevel(), levelTime);
}

float PlayerController::getGravityScale() const { return physicsBody ? physicsBody->gravityScale() : 1.0f; }

// A body gravity of 0 means "held", not "none": the last non-zero value is returned instead, so -1
// stays -1 through a wait.
float PlayerController::effectiveGravityScale() const {
  float g = getGravityScale();
  return g != 0 ? g : _suspendedGravity;
}

void PlayerController::SetupMoveRight(bool moveRight) {
  isMoveRight = moveRight;
  Vec3 s = transform()->localScale();
  s.x = moveRight ? std::fabs(s.x) : -std::fabs(s.x);
  transform()->setLocalScale(s);
}

void PlayerController::SetGravityScale(float g) {
  if (!physicsBody) physicsBody = GetComponent<Rigidbody2D>();
  if (physicsBody) physicsBody->setGravityScale(g);
  if (g != 0) _suspendedGravity = g;
  Vec3 s = transform()->localScale();
  // The gravity doubles as the vertical scale: -1 turns the picture and its child probes upside
  // down. Values other than 1 and -1 would also stretch them.
  s.y = g;
  transform()->setLocalScale(s);
}

// Before Start has run, the call is just noted: Start itself disables the character and would undo
// an enable made now.
void PlayerController::PlayerEnable() {
  if (!_startDone) {
    _enableAtStart = true;
    return;
  }
  setEnabled(true);
  if (physicsBody) physicsBody->setGravityScale(savedGravityScale);
}

void PlayerController::PlayerDisable() {
  // Held already (the wait after a respawn): keep the value it comes back with, not the 0.
  savedGravityScale = effectiveGravityScale();
  if (savedGravityScale != 0) _suspendedGravity = savedGravityScale;
  if (physicsBody) physicsBody->setGravityScale(0);
  setEnabled(false);
}

void PlayerController::DoPause() {
  _paused = true;
  if (physicsBody) physicsBody->setSimulated(false);
  // A press counts from its Began phase, so a finger held through the pause does nothing after it
  // until it is lifted and put down again.
  isTouched = false;
}

void PlayerController::DoResume() {
  _paused = false;
  if (physicsBody) physicsBody->setSimulated(true);
  isTouched = false;
}

void PlayerController::Update() {
  if (isDead || _paused) return;
  float dt = Time::deltaTime();
  if (!_didGoal) {
    gameTime += dt;
    levelTime += dt;
  }
  // Read before the frozen-time return below, so a finger lifted while a dialog is open does not
  // leave the character running.
  TouchInput::State touch = TouchInput::Current();
  if (touch.count > 0) {
    if (touch.firstPhase == PlayTouchPhase::Began) isTouched = true;
    else if (touch.firstPhase == PlayTouchPhase::Ended) isTouched = false;
  }
  // Frozen game time (a dialog open): the character keeps its speed for when play resumes.
  if (dt <= 0) return;
  // Comes before the goal check: hitGoal sets _didGoal at once, and the animation must still play
  // to its end.
  if (isPortaling) {
    if (physicsBody) physicsBody->setVelocity({0, 0});
    Vec3 e = transform()->localEulerAngles();
    e.z += dt * portalRotateSpeed;
    transform()->setLocalEulerAngles(e);
    transform()->setPosition(MoveTowards(transform()->position(), portalPosition, dt));
    Vec3 s = transform()->localScale();
    s.x = ShrinkToward0(s.x, dt * portalScaleSpeed);
    s.y = ShrinkToward0(s.y, dt * portalScaleSpeed);
    transform()->setLocalScale(s);
    // Shrinking from 1 at 1 per second gets here after about 0.95 s. Stopping short of 0 leaves
    // the end independent of an exact hit.
    if (std::fabs(s.x) <= 0.05f || std::fabs(s.y) <= 0.05f) onPortalAnimationDone();
    return;
  }
  if (!physicsBody) return;
  if (_didGoal) {
    // The shrunk character waits in the goal for the next screen instead of running on.
    physicsBody->setVelocity({0, 0});
    return;
  }
  Vec2 v = physicsBody->velocity();
  if (isTouched) {
    // The limit applies on the running side. After a turn to the right at -2, the speed climbs
    // through 0 up to maxSpeed; at 10 per second squared a 0.02 s frame adds 0.2.
    v.x = isMoveRight ? std::min(v.x + moveSpeed * dt, maxSpeed) : std::max(v.x - moveSpeed * dt, -maxSpeed);
  } else {
    // Applied per frame and not scaled by dt: 10 becomes 9, then 8.1, so the glide depends on the
    // frame rate.
    v.x *= 0.9f;
  }
  // Limited on both sides, since the character falls upward when gravity is flipped.
  v.y = Clamp(v.y, -maxGravity, maxGravity);
  physicsBody->setVelocity(v);
  // On a platform the dust follows the finger as well; elsewhere it changes when ground contact
  // does, in FixedUpdate.
  if (transform()->parent()) {
    bool want = isGrounded && isTouched;
    if (want != _dustOn) SetDustEmission(want);
  }
}

void PlayerController::FixedUpdate() {
  OnUpdateHitWall();
  if (!groundCheck) return;
  bool grounded = Physics2D::OverlapCircle(groundCheck->position().xy(), wallCheckRadius, whatIsWall) != nullptr;
  // What follows runs on a change of contact, so a landing adds one checkpoint and runs the
  // callback once, not on each physics step spent on the ground.
  if (grounded == isGrounded) return;
  isGrounded = grounded;
  SetDustEmission(grounded && !_paused);
  if (!grounded) return;
  CheckpointManager::GetInstance().AddCheckpoint(false);
  if (_hitGroundCallback) {
    auto callback = _hitGroundCallback;  // the callback may replace itself
    callback();
  }
  if (_landingEffect) _landingEffect->Play();
}

// The turn mirrors the scale, which moves the probe to the other side. That keeps the same wall
// from turning the character again on the next step.
void PlayerController::OnUpdateHitWall() {
  if (!wallCheck) return;
  if (!Physics2D::OverlapCircle(wallCheck->position().xy(), wallCheckRadius, whatIsWall)) return;
  if (EffectManager* effects = EffectManager::Instance()) effects->PlayHitWallEffect(transform()->position() + Vec3{-0.25f, 0, 0});
  turnBack();
}

void PlayerController::turnBack() {
  if (isDead) return;
  isMoveRight = !isMoveRight;
  transform()->setLocalScale({isMoveRight ? 1.0f : -1.0f, savedLocalScale.y, savedLocalScale.z});
  // Virtual on purpose: once the solver has stopped the body its own speed is near 0, and
  // PlayerController2 then supplies the speed from before the contact.
  Vec2 v = GetLastVelocity();
  std::ostringstream line;
  line << "++++++ Turn Back Vel: (" << v.x << ", " << v.y << ")";
  Debug::LogDebug(line.str());
  // Bounces back at half speed and keeps the fall: (10, -3) becomes (-5, -3).
  if (physicsBody) physicsBody->setVelocity({-0.5f * v.x, v.y});
  if (transform()->parent()) {
    // Keep the world size while riding a scaled platform.
    Vec3 s = transform()->localScale();
    // The scale set above is meant as world size, so each ancestor's scale is divided out: under a
    // parent of 2, x = 1 becomes 0.5. A 0 is skipped to avoid dividing by it.
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
      Vec3 ps = p->localScale();
      if (ps.x != 0) s.x /= ps.x;
      if (ps.y != 0) s.y /= ps.y;
      if (ps.z != 0) s.z /= ps.z;
    }
    transform()->setLocalScale(s);
  }
  if (StatTracker* tracker = Tracker()) tracker->IncreaseWallCount();
}

Vec2 PlayerController::GetLastVelocity() { return physicsBody ? physicsBody->velocity() : Vec2{}; }

// The base reads the body's velocity at the turn and needs no early record; PlayerController2
// overrides this to keep one.
void PlayerController::TriggerPrepareCollision(Vec2 /*velocity*/) {}

void PlayerController::gravityChanged() {
  // While the gravity is held at 0 (a teleport, a door opening, the wait after a respawn) the flip goes to the
  // value it comes back with, so it is neither lost nor applied twice.
  float g = effectiveGravityScale();
  if (getGravityScale() != 0) {
    if (physicsBody) physicsBody->setGravityScale(-g);
  } else {
    savedGravityScale = -g;
  }
  // Both held values are flipped because the ways back differ: PlayerEnable and the teleport read
  // savedGravityScale, the respawn wait reads _suspendedGravity.
  _suspendedGravity = -g;
  Vec3 s = transform()->localScale();
  s.y = -s.y;
  transform()->setLocalScale(s);
  // A portal animation shrinks the picture: the character's own scale waits in savedLocalScale.
  if (isPortaling || _reappearing) savedLocalScale.y = -savedLocalScale.y;
  else savedLocalScale.y = s.y;
  PlaySound(SoundType::GRAVITY);
  // g is the gravity before the flip, so a positive one means the character now falls up.
  const std::string& effect = g > 0 ? windEffectUp : windEffectDown;
  if (!effect.empty()) {
    if (GameObject* wind = Templates::Instantiate(effect)) {
      wind->transform()->setPosition(transform()->position());
      wind->transform()->setEulerAngles(transform()->eulerAngles());
    }
  }
}

void PlayerController::gravityReset() {
  if (physicsBody) physicsBody->setGravityScale(1);
  _suspendedGravity = 1;
  Vec3 s = transform()->localScale();
  s.y = 1;
  transform()->setLocalScale(s);
}

// Replaces the velocity instead of adding to it; a component under 0.01 keeps the current one. At
// (6, -3), a jump of (0, 12) gives (6, 12) and one of (5, 0) gives (5, -3). With both near 0, x is
// kept and y takes the given value.
void PlayerController::JumpWithVector(Vec2 v) {
  Vec2 c = physicsBody ? physicsBody->velocity() : Vec2{};
  Vec2 n;
  if (std::fabs(v.x) < 0.01f) n = {c.x, v.y};
  else n = {v.x, std::fabs(v.y) < 0.01f ? c.y : v.y};
  if (physicsBody) physicsBody->setVelocity(n);
  PlaySound(SoundType::JUMP);
  if (StatTracker* tracker = Tracker()) tracker->IncreaseJumpCount();
  CheckpointManager::GetInstance().AddCheckpoint(false);
}

void PlayerController::portal() {
  // A second hit during the animation must not save the half-shrunk scale as the character's own.
  // The callers have set the new target and flags by then, so the running animation heads there.
  if (isPortaling) return;
  savedGravityScale = effectiveGravityScale();
  if (savedGravityScale != 0) _suspendedGravity = savedGravityScale;
  savedLocalScale = transform()->localScale();
  isPortaling = true;
  if (physicsBody) physicsBody->setGravityScale(0);
  SetDustEmission(false);
  ShowGlow(false);
}

void PlayerController::HitPortalToPosition(Vec3 portalPos, Vec3 desPos) {
  if (isDead) return;
  shouldGoal = false;
  shouldPortal = true;
  portalPosition = portalPos;
  portalDestination = desPos;
  portal();
  PlaySound(SoundType::PORTAL);
}

void PlayerController::hitGoal(Vec3 goalPosition) {
  if (isDead || _didGoal) return;
  shouldGoal = true;
  shouldPortal = false;
  portalPosition = goalPosition;
  portal();
  PlaySound(SoundType::PORTAL);
  // Stops both timers in Update and blocks a second completion while the character still overlaps
  // the goal.
  _didGoal = true;
  int level = UserDefault::getCurrentLevel();
  if (level >= 0) Debug::Log("Level " + std::to_string(level + 1) + " won at frame " + std::to_string(Scenes::ActiveFrame()));
  if (StatTracker* tracker = Tracker()) tracker->TrackLevelCompleted(level, gameTime, levelTime);
}

void PlayerController::onPortalAnimationDone() {
  isPortaling = false;
  if (shouldPortal) {
    shouldGoal = false;
    transform()->setPosition(portalDestination);
    // Counts as dead for the short wait, so input, turns, portals and the goal ignore the
    // character until ReappearAfterPortal clears it.
    isDead = true;
    _reappearing = true;
    StartCoroutine(ReappearAfterPortal());
    PlaySound(SoundType::APPEAR);
  } else if (shouldGoal) {
    PlaySound(SoundType::GOAL);
    if (StatTracker* tracker = Tracker()) tracker->LoadNextScreen();
  }
  ShowGlow(true);
}

Routine PlayerController::ReappearAfterPortal() {
  co_await WaitForSeconds{0.1f};
  _reappearing = false;
  isDead = false;
  SetCollidersEnabled(true);
  setEnabled(true);
  SetRendererEnabled(true);
  // Detached before position and scale are written, so the saved scale is not multiplied by a
  // platform's.
  transform()->SetParent(nullptr, true);
  if (physicsBody) physicsBody->setGravityScale(savedGravityScale);
  transform()->setPosition(portalDestination);
  transform()->setLocalScale(savedLocalScale);
  isMoveRight = savedLocalScale.x == 1;
  gameObject()->setLayer(layerBackup);
  Vec3 e = transform()->localEulerAngles();
  transform()->setLocalEulerAngles({e.x, e.y, 0});
}

void PlayerController::dead(int enemyIndex) {
  // Must come before the body's gravity is zeroed below. If it is held at 0 already, the earlier
  // value stays.
  if (getGravityScale() != 0) _suspendedGravity = getGravityScale();
  isDead = true;
  setEnabled(false);
  isTouched = false;
  SetRendererEnabled(false);
  SetCollidersEnabled(false);
  if (physicsBody) {
    physicsBody->setVelocity({0, 0});
    physicsBody->setGravityScale(0);
  }
  gameObject()->setLayer(layerDefault);
  SetDustEmission(false);
  PlaySound(SoundType::DIE);
  ShowGlow(false);
  if (StatTracker* tracker = Tracker()) deadCount = tracker->TrackPlayerDie(enemyIndex, deadCount, gameTime, levelTime);
  MapLoader* map = MapLoader::instance;
  if (NotDestroyed(map) && map->Interface()) map->Interface()->DoBlink();
}

// Puts the recorded state back but holds gravity at 0 for a moment. The level time is left
// running, while the game time returns to the record's.
void PlayerController::respawnWithData(const PlayerData& data) {
  SetCollidersEnabled(true);
  isTouched = false;
  isDead = false;
  setEnabled(true);
  SetRendererEnabled(true);
  transform()->SetParent(nullptr, true);
  // The count belongs to contacts from before the death; an exit that arrives late then finds 0
  // and detaches nothing.
  _parentLocked = 0;
  if (physicsBody) {
    physicsBody->setGravityScale(0);
    physicsBody->setVelocity({0, 0});
  }
  if (data.gravityScale != 0) _suspendedGravity = data.gravityScale;
  // Half the camera's smoothing time, 0.04 s at the tuned 0.08; 0.075 s serves when no follow
  // camera is found.
  float wait = 0.075f;
  if (GameObject* cam = RenderBridge::MainCamera())
    if (auto* follow = cam->GetComponent<SmoothFollowCamera2D>()) wait = follow->smoothTime * 0.5f;
  StartCoroutine(RestoreGravityAfter(wait));
  transform()->setPosition(data.position);
  transform()->setLocalScale(data.scale);
  // After the scale, because it corrects the sign of x in it; savedLocalScale is then taken from
  // the result, for turnBack to build on.
  SetupMoveRight(data.isMoveRight);
  gameTime = data.gameTime;
  gameObject()->setLayer(layerBackup);
  savedLocalScale = transform()->localScale();
  PlaySound(SoundType::APPEAR);
  ShowGlow(true);
  if (StatTracker* tracker = Tracker()) tracker->IncreaseAttemptCount();
}

// Waits in real time, so a frozen game clock does not prolong it. A character that died again
// meanwhile keeps its 0.
Routine PlayerController::RestoreGravityAfter(float seconds) {
  co_await WaitForSecondsRealtime{seconds};
  // The held value: the record's gravity, or what a flip during the wait made of it.
  if (!isDead && physicsBody) physicsBody->setGravityScale(_suspendedGravity);
}

void PlayerController::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  GameObject* bodyObject = collision.rigidbody ? collision.rigidbody->gameObject() : other;
  GameObject* platform = other->CompareTag("MovingPlatform") ? other
                         : (bodyObject && bodyObject->CompareTag("MovingPlatform")) ? bodyObject
                                                                                     : nullptr;
  if (platform) {
    // Counts contacts, as one platform may touch with several colliders: with two, the first exit
    // leaves 1 and the character keeps riding; the second detaches it.
    ++_parentLocked;
    transform()->SetParent(platform->transform(), true);
    for (auto& c : platform->components())
      if (auto* receiver = dynamic_cast<IPlayerContactReceiver*>(c.get()); receiver && !c->isDestroyed()) {
        receiver->OnHitPlayer();
        break;
      }
  }
  int layer = other->layer();
  if (layer == PlayLayers::Wall || layer == PlayLayers::WallObject) PlaySound(SoundType::WALL);
}

void PlayerController::OnCollisionExit2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  GameObject* bodyObject = collision.rigidbody ? collision.rigidbody->gameObject() : other;
  bool platform = other->CompareTag("MovingPlatform") || (bodyObject && bodyObject->CompareTag("MovingPlatform"));
  if (!platform) return;
  int before = _parentLocked;
  _parentLocked = before > 0 ? before - 1 : 0;
  if (before == 1) transform()->SetParent(nullptr, true);
}

void PlayerController::SetCollidersEnabled(bool on) {
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) c->setEnabled(on);
}

void PlayerController::SetRendererEnabled(bool on) {
  if (spriteRenderer) spriteRenderer->setEnabled(on);
  // The body's other pictures (the eye) go with it; the glow and the dust have their own switches.
  GameObject* landing = _landingEffect ? _landingEffect->gameObject() : nullptr;
  RenderBridge::SetSpritesEnabled(gameObject(), on, {glowParticle, smokeEffect, landing});
}

void PlayerController::SetDustEmission(bool on) {
  // Remembered even without a dust object, so that Update's comparison settles instead of calling
  // again each frame.
  _dustOn = on;
  if (smokeEffect) RenderBridge::SetEmission(smokeEffect, on);
}

void PlayerController::ShowGlow(bool show) {
  if (!glowParticle) return;
  Vec3 p = glowParticle->transform()->localPosition();
  p.z = show ? 1.0f : -100.0f;
  glowParticle->transform()->setLocalPosition(p);
  // Depth hides the picture; the character's light goes with it.
  LevelView::SetLightsEnabled(glowParticle, show);
}

}  // namespace umb
