#pragma once
#include <cstdint>
#include <vector>
#include "platform/engine/component.h"
#include "platform/physics/physics_types.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace umb {

class PhysicsSystem;
class ContactBook;

/// A collider; it joins the nearest Rigidbody2D up its hierarchy, or stands as a static body of its own.
class Collider2D : public Component {
 public:
  bool isTrigger() const { return _isTrigger; }
  void setIsTrigger(bool on) { _isTrigger = on; MarkDirty(); }
  Vec2 offset() const { return _offset; }
  void setOffset(Vec2 o) { _offset = o; MarkDirty(); }
  float friction() const { return _friction; }
  void setFriction(float f) { _friction = f; MarkDirty(); }
  float bounciness() const { return _bounciness; }
  void setBounciness(float b) { _bounciness = b; MarkDirty(); }
  Rigidbody2D* attachedRigidbody() const { return _attached; }
  /// World-space axis-aligned bounds.
  BoundsBox bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  bool IsTouching(const Collider2D* other) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void MarkDirty();

 protected:
  /// The shape in the body's frame; `toBody` maps the collider object's local space into the body.
  virtual void BuildShapes(PhysicsSystem& system, b2Body* body, Vec2 scale, Vec2 localCenter, float localAngle) = 0;
  void AddFixture(b2Body* body, const b2Shape& shape);

 private:
  friend class PhysicsSystem;
  friend class ContactBook;
  bool _isTrigger = false;
  Vec2 _offset;
  float _friction = 0.0f;
  float _bounciness = 0;
  bool _dirty = true;
  Rigidbody2D* _attached = nullptr;
  b2Body* _ownBody = nullptr;  // static body when no Rigidbody2D carries it
  std::vector<b2Fixture*> _fixtures;
  int _builtLayer = -1;
  Vec3 _builtScale;
  Vec3 _builtRelPos;
  float _builtRelRot = 0;
  Vec3 _syncedPos;
  float _syncedRot = 0;
  // The physics system's bookkeeping: registration order, place in its work lists, touching partners.
  std::uint64_t _seq = 0;
  std::size_t _slot = static_cast<std::size_t>(-1);
  int _dirtySlot = -1;
  int _retrySlot = -1;
  std::vector<Collider2D*> _partners;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return _size; }
  void setSize(Vec2 s) { _size = s; MarkDirty(); }

 protected:
  void BuildShapes(PhysicsSystem& system, b2Body* body, Vec2 scale, Vec2 localCenter, float localAngle) override;

 private:
  Vec2 _size{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return _radius; }
  void setRadius(float r) { _radius = r; MarkDirty(); }

 protected:
  void BuildShapes(PhysicsSystem& system, b2Body* body, Vec2 scale, Vec2 localCenter, float localAngle) override;

 private:
  float _radius = 0.5f;
};

/// A closed or open chain of points (polygon outlines).
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return _points; }
  void setPoints(std::vector<Vec2> p) { _points = std::move(p); MarkDirty(); }

 protected:
  void BuildShapes(PhysicsSystem& system, b2Body* body, Vec2 scale, Vec2 localCenter, float localAngle) override;

 private:
  std::vector<Vec2> _points;
};

}  // namespace umb
