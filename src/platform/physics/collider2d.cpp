/*
 * Gives the collider components their Box2D fixtures and answers geometric questions from them.
 * Enabling, disabling, destroying and changing a collider are passed to the current PhysicsSystem;
 * BuildShapes turns size, radius or points into a shape in the body's frame, and AddFixture
 * attaches it with the collider's material. The queries read _fixtures, so they see the last built
 * shapes, not a property changed since.
 */
#include "platform/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/physics_system.h"

namespace umb {

namespace {
// Box2D refuses degenerate shapes; a shrinking object keeps a sliver instead.
constexpr float kMinHalfExtent = 0.01f;
}  // namespace

void Collider2D::OnEnable() { PhysicsSystem::Current().Register(this); }
void Collider2D::OnDisable() { PhysicsSystem::Current().DestroyFixtures(this); }
void Collider2D::OnDestroy() { PhysicsSystem::Current().Unregister(this); }
void Collider2D::MarkDirty() { PhysicsSystem::Current().MarkDirty(this); }

void Collider2D::AddFixture(b2Body* body, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1;
  def.friction = _friction;
  def.restitution = _bounciness;
  def.isSensor = _isTrigger;
  // Leads from a Box2D fixture back to its collider; IsTouching relies on it.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _fixtures.push_back(body->CreateFixture(&def));
}

BoundsBox Collider2D::bounds() const {
  if (_fixtures.empty()) {
    Vec3 p = transform()->position();
    return {p, {0, 0, 0}};
  }
  b2AABB box;
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  bool first = true;
  for (b2Fixture* f : _fixtures) {
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), child);
      // The first box replaces the zero one, as combining with it would stretch the bounds to the
      // world origin.
      if (first) box = a, first = false;
      else box.Combine(a);
    }
  }
  b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  // Box2D pads polygons by its skin radius; report the shape itself.
  float skin = b2_polygonRadius;
  return {{c.x, c.y, transform()->position().z}, {std::max(0.0f, e.x - skin), std::max(0.0f, e.y - skin), 0}};
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  for (b2Fixture* f : _fixtures)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  for (b2Fixture* f : _fixtures) {
    for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
      b2Contact* c = ce->contact;
      // The body's list covers all its fixtures and also holds contacts whose bounding boxes
      // merely overlap, hence this test and the check of both colliders.
      if (!c->IsTouching()) continue;
      auto* a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
      auto* b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
      if ((a == this && b == other) || (b == this && a == other)) return true;
    }
  }
  return false;
}

void BoxCollider2D::BuildShapes(PhysicsSystem&, b2Body* body, Vec2 scale, Vec2 center, float angle) {
  b2PolygonShape shape;
  float hx = std::max(kMinHalfExtent, std::fabs(_size.x * scale.x) * 0.5f);
  float hy = std::max(kMinHalfExtent, std::fabs(_size.y * scale.y) * 0.5f);
  shape.SetAsBox(hx, hy, {center.x, center.y}, angle);
  AddFixture(body, shape);
}

void CircleCollider2D::BuildShapes(PhysicsSystem&, b2Body* body, Vec2 scale, Vec2 center, float) {
  b2CircleShape shape;
  // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 at scale (2, 1)
  // gives 1.
  shape.m_radius = std::max(kMinHalfExtent, std::fabs(_radius) * std::max(scale.x, scale.y));
  shape.m_p = {center.x, center.y};
  AddFixture(body, shape);
}

void PolygonCollider2D::BuildShapes(PhysicsSystem&, b2Body* body, Vec2 scale, Vec2 center, float angle) {
  // No fixture is made outside these vertex limits, so bounds() then reports a zero-size box at
  // the object's position.
  if (_points.size() < 3 || _points.size() > b2_maxPolygonVertices) return;
  std::vector<b2Vec2> pts;
  float cs = std::cos(angle), sn = std::sin(angle);
  for (Vec2 p : _points) {
    // Scale comes before rotation and the offset last: (1, 0) at scale 2, a quarter turn and
    // center (5, 0) becomes (5, 2).
    float x = p.x * scale.x, y = p.y * scale.y;
    pts.push_back({center.x + cs * x - sn * y, center.y + sn * x + cs * y});
  }
  b2PolygonShape shape;
  shape.Set(pts.data(), static_cast<int>(pts.size()));
  AddFixture(body, shape);
}

}  // namespace umb
