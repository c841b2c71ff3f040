#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/physics_types.h"

class b2Body;

namespace umb {

class PhysicsSystem;

/// A 2D physics body. Its object's transform and the body are kept in step both ways: the step writes the
/// body back, and a transform moved by code (or by a moving parent) moves the body before the next step.
class Rigidbody2D : public Component {
 public:
  enum class BodyType { Dynamic, Kinematic, Static };

  BodyType bodyType() const { return _type; }
  void setBodyType(BodyType type);
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return _gravityScale; }
  void setGravityScale(float g);
  /// Off: the body takes no part in the simulation (no contacts, no motion).
  bool simulated() const { return _simulated; }
  void setSimulated(bool on);
  bool freezeRotation() const { return _freezeRotation; }
  void setFreezeRotation(bool on);
  float mass() const { return _mass; }
  void setMass(float m);
  float linearDrag() const { return _linearDrag; }
  void setLinearDrag(float d);
  bool useContinuous() const { return _bullet; }
  void setUseContinuous(bool on);
  Vec2 position() const;
  /// Kinematic movement with contacts: reaches `p` over the next step.
  void MovePosition(Vec2 p);
  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);
  bool IsTouchingLayers(LayerMask mask) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  b2Body* body() const { return _body; }

 private:
  friend class PhysicsSystem;
  BodyType _type = BodyType::Dynamic;
  float _gravityScale = 1;
  bool _simulated = true;
  bool _freezeRotation = false;
  bool _bullet = false;
  float _mass = 1;
  float _linearDrag = 0;
  Vec2 _pendingVelocity;
  float _pendingAngular = 0;
  bool _hasMoveTarget = false;
  Vec2 _moveTarget;
  b2Body* _body = nullptr;
  // Where the body was last put, to notice transforms moved by code.
  Vec3 _syncedPos;
  float _syncedRot = 0;
  // The physics system's bookkeeping: registration order, place in its lists, colliders on this body.
  std::uint64_t _seq = 0;
  std::size_t _slot = static_cast<std::size_t>(-1);
  int _waitSlot = -1;
  std::vector<Collider2D*> _attachedColliders;
};

}  // namespace umb
