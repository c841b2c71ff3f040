/*
 * Keeps a rigidbody's settings in its own fields and mirrors them into a Box2D body while one
 * exists. PhysicsSystem makes and destroys that body and reads the fields when making it, so
 * setters work before the component is enabled and their values outlast a disable. Angles are in
 * degrees here and in radians in Box2D.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_system.h"

namespace umb {

void Rigidbody2D::OnEnable() { PhysicsSystem::Current().Register(this); }
// Only the body goes; the component stays registered and keeps its place in the order until
// OnDestroy.
void Rigidbody2D::OnDisable() { PhysicsSystem::Current().DestroyBody(this); }
void Rigidbody2D::OnDestroy() { PhysicsSystem::Current().Unregister(this); }

void Rigidbody2D::setBodyType(BodyType type) {
  _type = type;
  if (_body) {
    _body->SetType(type == BodyType::Dynamic ? b2_dynamicBody : type == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody);
    _body->SetAwake(true);
    // Tells the system to look again for dynamic bodies before it next skips a step.
    PhysicsSystem::Current().NoteBodyChange();
  }
}

Vec2 Rigidbody2D::velocity() const {
  if (!_body) return _pendingVelocity;
  b2Vec2 v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  _pendingVelocity = v;
  if (_body) {
    _body->SetLinearVelocity({v.x, v.y});
    // Setting zero doesn't wake a sleeping body, so repeated stops cost nothing.
    if (v.x != 0 || v.y != 0) _body->SetAwake(true);
  }
}

float Rigidbody2D::angularVelocity() const {
  return _body ? _body->GetAngularVelocity() * kRad2Deg : _pendingAngular;
}

void Rigidbody2D::setAngularVelocity(float dps) {
  _pendingAngular = dps;
  if (_body) _body->SetAngularVelocity(dps * kDeg2Rad);
}

void Rigidbody2D::setGravityScale(float g) {
  _gravityScale = g;
  if (_body) {
    _body->SetGravityScale(g);
    _body->SetAwake(true);
  }
}

void Rigidbody2D::setSimulated(bool on) {
  _simulated = on;
  if (_body) {
    _body->SetEnabled(on);
    PhysicsSystem::Current().NoteBodyChange();
  }
}

void Rigidbody2D::setFreezeRotation(bool on) {
  _freezeRotation = on;
  if (_body) _body->SetFixedRotation(on);
}

void Rigidbody2D::setMass(float m) {
  // A mass of zero or less becomes 1.
  _mass = m > 0 ? m : 1;
  if (_body && _type == BodyType::Dynamic) {
    b2MassData md;
    _body->GetMassData(&md);
    if (md.mass > 0) {
      // Inertia follows the mass ratio, taken before the old mass is overwritten: going from mass
      // 2 to 6 turns an inertia of 1.5 into 4.5.
      md.I *= _mass / md.mass;
      md.mass = _mass;
      _body->SetMassData(&md);
    }
  }
}

void Rigidbody2D::setLinearDrag(float d) {
  _linearDrag = d;
  if (_body) _body->SetLinearDamping(d);
}

void Rigidbody2D::setUseContinuous(bool on) {
  _bullet = on;
  if (_body) _body->SetBullet(on);
}

Vec2 Rigidbody2D::position() const {
  if (!_body) return transform()->position().xy();
  b2Vec2 p = _body->GetPosition();
  return {p.x, p.y};
}

// Only notes the target. The next step with a body carries it out and clears it, and a later call
// before then replaces it.
void Rigidbody2D::MovePosition(Vec2 p) {
  _hasMoveTarget = true;
  _moveTarget = p;
}

void Rigidbody2D::AddForce(Vec2 f) {
  // Without a body the force is lost, unlike a velocity, which is kept for the next body.
  if (_body) _body->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 i) {
  if (_body) _body->ApplyLinearImpulseToCenter({i.x, i.y}, true);
}

bool Rigidbody2D::IsTouchingLayers(LayerMask mask) const {
  if (!_body) return false;
  for (b2ContactEdge* ce = _body->GetContactList(); ce; ce = ce->next) {
    // Box2D also lists pairs whose boxes merely overlap, so only touching ones count.
    if (!ce->contact->IsTouching()) continue;
    // The edge names the other body; whichever fixture sits on it belongs to the other collider.
    auto* other = reinterpret_cast<Collider2D*>(ce->other == ce->contact->GetFixtureA()->GetBody()
                                                     ? ce->contact->GetFixtureA()->GetUserData().pointer
                                                     : ce->contact->GetFixtureB()->GetUserData().pointer);
    if (other && (mask & LayerBit(other->gameObject()->layer()))) return true;
  }
  return false;
}

}  // namespace umb
