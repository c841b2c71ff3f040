#include "platform/physics/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace umb {

namespace {
PhysicsSystem* g_current = nullptr;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f; }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
}  // namespace

/// Box2D's listener and filter: records begin and end, and filters by our 32 layers.
class ContactRecorder : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactRecorder(PhysicsSystem& s) : _system(s) {}

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    int la = a->gameObject()->layer(), lb = b->gameObject()->layer();
    return (Physics2D::CollisionMaskOf(la) & LayerBit(lb)) != 0;
  }
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

 private:
  void Record(b2Contact* contact, bool begin) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    PhysicsSystem::ContactEvent e{};
    e.begin = begin;
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Keep one order per pair so that begin and end meet in the same key.
    bool swap = b->instanceId() < a->instanceId();
    e.pair = swap ? PhysicsSystem::PairKey{b, a, b->instanceId(), a->instanceId()}
                  : PhysicsSystem::PairKey{a, b, a->instanceId(), b->instanceId()};
    if (begin && !e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      Vec2 n{wm.normal.x, wm.normal.y};
      e.normal = swap ? -n : n;
      if (contact->GetManifold()->pointCount > 0) e.point = {wm.points[0].x, wm.points[0].y};
    }
    _system.Record(e);
  }
  PhysicsSystem& _system;
};

PhysicsSystem::PhysicsSystem() : _recorder(std::make_unique<ContactRecorder>(*this)) {
  FreshWorld();
  g_current = this;
}

void PhysicsSystem::FreshWorld() {
  if (_world) _world->SetContactListener(nullptr);
  _world = std::make_unique<b2World>(b2Vec2(0, 0));
  _world->SetContactListener(_recorder.get());
  _world->SetContactFilter(_recorder.get());
  Vec2 g = Physics2D::gravity();
  _world->SetGravity({g.x, g.y});
  _worldUsed = false;
}

b2Body* PhysicsSystem::CreateBody(const b2BodyDef& def) {
  // Box2D's broad phase keeps the shape of its tree from bodies long gone, and the order of contacts follows
  // it; a world that has emptied starts again fresh, so a level plays the same whatever ran before it.
  if (_worldUsed && _world->GetBodyCount() == 0) FreshWorld();
  _worldUsed = true;
  return _world->CreateBody(&def);
}

PhysicsSystem::~PhysicsSystem() {
  _world->SetContactListener(nullptr);
  if (g_current == this) g_current = nullptr;
}

PhysicsSystem& PhysicsSystem::Current() {
  if (!g_current) Engine::Instance().AddSystem(std::make_unique<PhysicsSystem>());
  return *g_current;
}

void PhysicsSystem::Register(Rigidbody2D* rb) {
  if (_bodies.insert(rb).second) _bodyOrder.push_back(rb);
  EnsureBody(rb);
}

void PhysicsSystem::Unregister(Rigidbody2D* rb) {
  DestroyBody(rb);
  _bodies.erase(rb);
  _bodyOrder.erase(std::remove(_bodyOrder.begin(), _bodyOrder.end(), rb), _bodyOrder.end());
}

void PhysicsSystem::Register(Collider2D* c) {
  if (_colliders.insert(c).second) _colliderOrder.push_back(c);
  c->_dirty = true;
}

void PhysicsSystem::Unregister(Collider2D* c) {
  DestroyFixtures(c);
  _colliders.erase(c);
  _colliderOrder.erase(std::remove(_colliderOrder.begin(), _colliderOrder.end(), c), _colliderOrder.end());
  // A freed collider must never be reported; the survivor of a pair hears nothing more of it.
  for (auto& e : _events) {
    if (e.pair.a == c) e.pair.a = nullptr;
    if (e.pair.b == c) e.pair.b = nullptr;
  }
  for (auto it = _touching.begin(); it != _touching.end();)
    it = (it->first.a == c || it->first.b == c) ? _touching.erase(it) : std::next(it);
}

void PhysicsSystem::DestroyFixtures(Collider2D* c) {
  if (c->_ownBody) {
    _world->DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  } else if (c->_attached && c->_attached->_body) {
    for (b2Fixture* f : c->_fixtures) c->_attached->_body->DestroyFixture(f);
  }
  c->_fixtures.clear();
  c->_attached = nullptr;
  c->_dirty = true;
}

void PhysicsSystem::DestroyBody(Rigidbody2D* rb) {
  if (!rb->_body) return;
  for (Collider2D* c : _colliderOrder)
    if (c->_attached == rb) {
      c->_fixtures.clear();
      c->_attached = nullptr;
      c->_dirty = true;
    }
  b2Vec2 v = rb->_body->GetLinearVelocity();
  rb->_pendingVelocity = {v.x, v.y};
  _world->DestroyBody(rb->_body);
  rb->_body = nullptr;
}

void PhysicsSystem::MarkSubtreeDirty(GameObject* root) {
  for (Collider2D* c : _colliderOrder)
    if (c->transform()->IsChildOf(root->transform())) c->_dirty = true;
}

void PhysicsSystem::EnsureBody(Rigidbody2D* rb) {
  if (rb->_body || !rb->isActiveAndEnabled()) return;
  b2BodyDef def;
  switch (rb->_type) {
    case Rigidbody2D::BodyType::Dynamic: def.type = b2_dynamicBody; break;
    case Rigidbody2D::BodyType::Kinematic: def.type = b2_kinematicBody; break;
    case Rigidbody2D::BodyType::Static: def.type = b2_staticBody; break;
  }
  Vec3 p = rb->transform()->position();
  float rot = rb->transform()->rotationZ();
  def.position = {p.x, p.y};
  def.angle = rot * kDeg2Rad;
  def.gravityScale = rb->_gravityScale;
  def.fixedRotation = rb->_freezeRotation;
  def.bullet = rb->_bullet;
  def.enabled = rb->_simulated;
  def.linearDamping = rb->_linearDrag;
  def.linearVelocity = {rb->_pendingVelocity.x, rb->_pendingVelocity.y};
  def.angularVelocity = rb->_pendingAngular * kDeg2Rad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->_body = CreateBody(def);
  rb->_syncedPos = p;
  rb->_syncedRot = rot;
  MarkSubtreeDirty(rb->gameObject());
}

void PhysicsSystem::BuildCollider(Collider2D* c) {
  DestroyFixtures(c);
  c->_dirty = false;
  if (!c->isActiveAndEnabled()) return;
  Rigidbody2D* rb = nullptr;
  for (Transform* t = c->transform(); t; t = t->parent()) {
    if (auto* r = t->gameObject()->GetComponent<Rigidbody2D>(); r && r->_body) { rb = r; break; }
  }
  Transform* tr = c->transform();
  Vec3 ls = tr->lossyScale();
  Vec2 scale{std::fabs(ls.x), std::fabs(ls.y)};
  Vec3 wp = tr->position();
  float wrot = tr->rotationZ();
  Vec2 worldCenter = tr->TransformVector(c->_offset) + wp.xy();
  b2Body* body;
  Vec2 localCenter;
  float localAngle;
  if (rb) {
    body = rb->_body;
    b2Vec2 lc = body->GetLocalPoint({worldCenter.x, worldCenter.y});
    localCenter = {lc.x, lc.y};
    localAngle = (wrot * kDeg2Rad) - body->GetAngle();
    c->_attached = rb;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {wp.x, wp.y};
    def.angle = wrot * kDeg2Rad;
    body = CreateBody(def);
    b2Vec2 lc = body->GetLocalPoint({worldCenter.x, worldCenter.y});
    localCenter = {lc.x, lc.y};
    localAngle = 0;
    c->_ownBody = body;
    c->_syncedPos = wp;
    c->_syncedRot = wrot;
  }
  c->BuildShapes(*this, body, scale, localCenter, localAngle);
  for (b2Fixture* f : c->_fixtures) {
    f->SetSensor(c->_isTrigger);
    f->SetFriction(c->_friction);
    f->SetRestitution(c->_bounciness);
  }
  c->_builtLayer = c->gameObject()->layer();
  c->_builtScale = ls;
  if (rb && rb->_type == Rigidbody2D::BodyType::Dynamic) {
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0) {
      float k = rb->_mass / md.mass;
      md.mass = rb->_mass;
      md.I *= k;
      body->SetMassData(&md);
    }
  }
}

void PhysicsSystem::Sync() {
  for (std::size_t i = 0; i < _bodyOrder.size(); ++i) EnsureBody(_bodyOrder[i]);
  // Bodies first take the poses of their (possibly moved) transforms: a collider built against a body still at
  // its old pose would keep that offset for good.
  PushTransforms();
  for (std::size_t i = 0; i < _colliderOrder.size(); ++i) {
    Collider2D* c = _colliderOrder[i];
    bool shouldHave = c->isActiveAndEnabled();
    bool has = !c->_fixtures.empty();
    if (c->_dirty || shouldHave != has) {
      BuildCollider(c);
      continue;
    }
    if (!has) continue;
    Vec3 ls = c->transform()->lossyScale();
    if (!Near(ls, c->_builtScale)) {
      BuildCollider(c);
      continue;
    }
    if (c->gameObject()->layer() != c->_builtLayer) {
      c->_builtLayer = c->gameObject()->layer();
      for (b2Fixture* f : c->_fixtures) f->Refilter();
    }
  }
  PushTransforms();
}

void PhysicsSystem::PushTransforms() {
  for (Rigidbody2D* rb : _bodyOrder) {
    if (!rb->_body) continue;
    Vec3 p = rb->transform()->position();
    float r = rb->transform()->rotationZ();
    if (!Near(p, rb->_syncedPos) || !Near(r, rb->_syncedRot)) {
      rb->_body->SetTransform({p.x, p.y}, r * kDeg2Rad);
      rb->_body->SetAwake(true);
      rb->_syncedPos = p;
      rb->_syncedRot = r;
    }
  }
  for (Collider2D* c : _colliderOrder) {
    if (!c->_ownBody) continue;
    Vec3 p = c->transform()->position();
    float r = c->transform()->rotationZ();
    if (!Near(p, c->_syncedPos) || !Near(r, c->_syncedRot)) {
      c->_ownBody->SetTransform({p.x, p.y}, r * kDeg2Rad);
      c->_syncedPos = p;
      c->_syncedRot = r;
    }
  }
}

void PhysicsSystem::PullTransforms() {
  for (Rigidbody2D* rb : _bodyOrder) {
    b2Body* b = rb->_body;
    if (!b || !b->IsEnabled()) continue;
    bool moves = b->GetType() == b2_dynamicBody ||
                 (b->GetType() == b2_kinematicBody && (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0));
    if (!moves) continue;
    b2Vec2 p = b->GetPosition();
    Transform* t = rb->transform();
    Vec3 old = t->position();
    t->setPosition({p.x, p.y, old.z});
    if (!rb->_freezeRotation || b->GetType() == b2_kinematicBody) {
      Vec3 e = t->eulerAngles();
      t->setEulerAngles({e.x, e.y, b->GetAngle() * kRad2Deg});
    }
    rb->_syncedPos = t->position();
    rb->_syncedRot = t->rotationZ();
  }
}

void PhysicsSystem::PhysicsStep(float dt) {
  Vec2 g = Physics2D::gravity();
  _world->SetGravity({g.x, g.y});
  Sync();
  for (Rigidbody2D* rb : _bodyOrder) {
    if (!rb->_body || !rb->_hasMoveTarget) continue;
    b2Vec2 p = rb->_body->GetPosition();
    rb->_body->SetLinearVelocity({(rb->_moveTarget.x - p.x) / dt, (rb->_moveTarget.y - p.y) / dt});
  }
  _world->Step(dt, 8, 3);
  PullTransforms();
  for (Rigidbody2D* rb : _bodyOrder) {
    if (!rb->_body || !rb->_hasMoveTarget) continue;
    rb->_hasMoveTarget = false;
    rb->_body->SetLinearVelocity({0, 0});
  }
  Dispatch();
}

void PhysicsSystem::Deliver(Collider2D* receiver, Collider2D* other, bool trigger, int phase, Vec2 normal, Vec2 point) {
  GameObject* targets[2] = {receiver->gameObject(), nullptr};
  if (Rigidbody2D* rb = receiver->attachedRigidbody(); rb && rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
  Collision2D col;
  col.collider = other;
  col.otherCollider = receiver;
  col.gameObject = other->gameObject();
  col.rigidbody = other->attachedRigidbody();
  col.normal = normal;
  col.point = point;
  Vec2 va = receiver->attachedRigidbody() ? receiver->attachedRigidbody()->velocity() : Vec2{};
  Vec2 vb = other->attachedRigidbody() ? other->attachedRigidbody()->velocity() : Vec2{};
  col.relativeVelocity = vb - va;
  for (GameObject* target : targets) {
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) continue;
    auto& comps = target->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
      Component* comp = comps[i].get();
      if (comp->isDestroyed() || !IsLive(other) || !IsLive(receiver)) continue;
      if (trigger) {
        if (phase == 0) comp->OnTriggerEnter2D(other);
        else if (phase == 1) comp->OnTriggerStay2D(other);
        else comp->OnTriggerExit2D(other);
      } else {
        if (phase == 0) comp->OnCollisionEnter2D(col);
        else if (phase == 1) comp->OnCollisionStay2D(col);
        else comp->OnCollisionExit2D(col);
      }
    }
  }
}

void PhysicsSystem::Dispatch() {
  auto events = std::move(_events);
  _events.clear();
  std::set<PairKey> begun;
  for (std::size_t i = 0; i < events.size(); ++i) {
    ContactEvent& e = events[i];
    if (!e.pair.a || !e.pair.b) {
      if (!e.begin) _touching.erase(e.pair);
      continue;
    }
    if (e.begin) {
      _touching[e.pair] = e;
      begun.insert(e.pair);
    } else {
      _touching.erase(e.pair);
    }
    int phase = e.begin ? 0 : 2;
    // A callback may destroy or switch off either side; check before each delivery.
    if (IsLive(e.pair.a) && IsLive(e.pair.b)) Deliver(e.pair.a, e.pair.b, e.trigger, phase, e.normal, e.point);
    if (e.pair.a && e.pair.b && IsLive(e.pair.a) && IsLive(e.pair.b))
      Deliver(e.pair.b, e.pair.a, e.trigger, phase, -e.normal, e.point);
  }
  std::vector<ContactEvent> stays;
  for (auto& [key, e] : _touching)
    if (!begun.count(key)) stays.push_back(e);
  for (auto& e : stays) {
    if (!_touching.count(e.pair)) continue;
    if (!e.pair.a->isActiveAndEnabled() || !e.pair.b->isActiveAndEnabled()) continue;
    if (IsLive(e.pair.a) && IsLive(e.pair.b)) Deliver(e.pair.a, e.pair.b, e.trigger, 1, e.normal, e.point);
    if (IsLive(e.pair.a) && IsLive(e.pair.b)) Deliver(e.pair.b, e.pair.a, e.trigger, 1, -e.normal, e.point);
  }
}

}  // namespace umb
