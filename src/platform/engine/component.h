#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/live_key.h"
#include "platform/engine/routine.h"

namespace umb {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// A behaviour attached to a GameObject; the engine calls its hooks at fixed moments of the frame.
/// Order: Awake (once), OnEnable, Start (before the first update), then FixedUpdate / Update / LateUpdate
/// each frame, OnDisable on every switch-off, OnDestroy at the end of the frame it was destroyed in.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void setEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return _destroyed; }
  /// Unique for the life of the process: a later component at the same address gets another one.
  std::uint64_t instanceId() const { return _instanceId; }
  /// What a Ref to this component keeps.
  LiveKey liveKey() const { return _liveKey; }

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  /// Starts a waiting routine owned by this component; it ends when the component is destroyed or its
  /// object is switched off.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  /// Calls `fn` after `seconds` of scaled time, unless this component is gone by then.
  RoutineId Invoke(std::function<void()> fn, float seconds);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base hooks of the frame do nothing but say so, and the frame loop stops calling them on this component
  // (an override must not call them).
  virtual void FixedUpdate() { _idleHooks |= kIdleFixedUpdate; }
  virtual void Update() { _idleHooks |= kIdleUpdate; }
  virtual void LateUpdate() { _idleHooks |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  /// The immediate-mode interface pass (may run more than once a frame); paint through `Gui`.
  virtual void OnGUI() { _idleHooks |= kIdleOnGUI; }

  static constexpr std::uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4, kIdleOnGUI = 8;
  /// The frame hooks this component is known not to use.
  std::uint8_t idleHooks() const { return _idleHooks; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* _gameObject = nullptr;
  std::uint64_t _instanceId = 0;
  LiveKey _liveKey;
  bool _enabled = true;
  bool _awoken = false;
  bool _enabledState = false;  // OnEnable called without a matching OnDisable
  bool _started = false;
  bool _destroyed = false;
  std::uint8_t _idleHooks = 0;
  std::uint8_t _listedIn = 0;  // the frame-hook lists of the world this component is in, one bit a phase
};

}  // namespace umb

// The component templates above need GameObject complete; bringing it in here means that including this
// header alone is enough to call them.
#include "platform/engine/game_object.h"
