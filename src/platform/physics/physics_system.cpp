/*
 * Runs the Box2D world behind the engine's bodies and colliders. Components register and are
 * queued when something about them changes; Sync drains those queues, making bodies first and then
 * fixtures, and pushes moved transforms into Box2D. PhysicsStep syncs, steps the world, pulls the
 * resulting poses back into the transforms and finally dispatches the contacts that
 * ContactRecorder gathered on the way. Work is sorted by registration number, so results don't
 * depend on the order in which changes arrived. During a scene teardown bodies are only set aside,
 * and the next registration, sync or world access settles them.
 */
#include "platform/physics/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace umb {

namespace {
PhysicsSystem* g_current = nullptr;
// Marks a component that has no place in the order lists. MarkDirty and DestroyBody read it as
// "not registered" and then queue nothing.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
constexpr std::size_t kHeldBlock = 1024;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The tolerance is absolute, so it means the same for positions, degrees and scales.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f; }
// Only x and y count, as Box2D knows no depth: a change of z alone moves nothing.
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// Work lists where each item knows its place, so that leaving one costs nothing whatever its length.
template <typename T> void QueueAdd(std::vector<T*>& q, T* x, int T::*slot) {
  // A slot of zero or more means the item is already queued, so adding twice is harmless.
  if (x->*slot >= 0) return;
  x->*slot = static_cast<int>(q.size());
  q.push_back(x);
}
// The last item fills the gap: removing a from [a, b, c] gives [c, b] with c's slot now 0. The
// slot of x is cleared last because x may itself be the last item. Order is lost, which is why
// users sort with InOrder.
template <typename T> void QueueRemove(std::vector<T*>& q, T* x, int T::*slot) {
  int i = x->*slot;
  if (i < 0) return;
  T* last = q.back();
  q[static_cast<std::size_t>(i)] = last;
  last->*slot = i;
  q.pop_back();
  x->*slot = -1;
}
template <typename T> std::vector<T*> QueueTake(std::vector<T*>& q, int T::*slot) {
  std::vector<T*> out = std::move(q);
  q.clear();
  // Slots are released before the caller works through the list, so an item can be queued again
  // while it is being handled.
  for (T* x : out) x->*slot = -1;
  return out;
}
// Sorts by registration number and drops repeats, which end up next to each other because a number
// belongs to one object.
template <typename T> void InOrder(std::vector<T*>& v, std::uint64_t T::*seq) {
  if (v.size() < 2) return;
  // Sorting copies of the keys: a sort of the pointers would reach into every object at each comparison.
  static std::vector<std::pair<std::uint64_t, T*>> keyed;
  keyed.clear();
  for (T* x : v) keyed.emplace_back(x->*seq, x);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  v.clear();
  for (const auto& k : keyed)
    if (v.empty() || v.back() != k.second) v.push_back(k.second);
}
}  // namespace

/// Box2D's listener and filter: records begin and end, and filters by our 32 layers.
class ContactRecorder : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactRecorder(PhysicsSystem& s) : _system(s) {}

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // A fixture with no collider behind it has no layer to check and collides with everything.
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
    // DropBody clears the user data of bodies set aside, so their contacts stop here and never
    // reach the book.
    if (!a || !b || a == b) return;
    ContactBook::ContactEvent e{};
    e.begin = begin;
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Keep one order per pair so that begin and end meet in the same key.
    bool swap = false;
    e.pair = ContactBook::KeyOf(a, b, &swap);
    // Sensors have no contact manifold, and an ending contact has no useful one, so only the start
    // of a solid contact carries a normal and a point.
    if (begin && !e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      Vec2 n{wm.normal.x, wm.normal.y};
      // Box2D's normal runs from fixture A to fixture B. When KeyOf has exchanged the two, it is
      // negated to match the stored order.
      e.normal = swap ? -n : n;
      if (contact->GetManifold()->pointCount > 0) e.point = {wm.points[0].x, wm.points[0].y};
    }
    _system.Record(e);
  }
  PhysicsSystem& _system;
};

PhysicsSystem::PhysicsSystem() : _recorder(std::make_unique<ContactRecorder>(*this)) {
  // The recorder has to exist by now, since FreshWorld installs it as the world's listener and
  // filter.
  FreshWorld();
  g_current = this;
  Transform::SetWatcher(kWatchChannel, this);
  _unloadListener = Scenes::sceneUnloading().AddListener([this](const std::string&) { BeginSceneTeardown(); });
}

// Outside a teardown the body is destroyed at once, and Box2D reports EndContact for what it was
// touching. During one it stays in the world, silenced, until EndSceneTeardown.
void PhysicsSystem::DropBody(b2Body* body) {
  if (!_tearingDown) {
    _world->DestroyBody(body);
    return;
  }
  // Its collider or body component is being freed: nothing may hear of this body again.
  body->GetUserData().pointer = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
  _doomed.push_back(body);
}

int PhysicsSystem::WorldBodyCount() { return world().GetBodyCount(); }

void PhysicsSystem::EndSceneTeardown() {
  if (!_tearingDown) return;
  // Cleared before the bodies are dealt with, so later calls return at once and DropBody destroys
  // directly again.
  _tearingDown = false;
  auto doomed = std::move(_doomed);
  _doomed.clear();
  // Removing tens of thousands of bodies one by one from Box2D's tree costs more than the rest of a teardown;
  // a world left empty is made anew (as CreateBody would make it), so nothing of the old one carries over.
  if (_bodies.empty() && _colliders.empty() && static_cast<std::size_t>(_world->GetBodyCount()) == doomed.size()) {
    FreshWorld();
    return;
  }
  for (b2Body* body : doomed) _world->DestroyBody(body);
}

void PhysicsSystem::FreshWorld() {
  // The old world is cut off from the recorder before it is replaced, so nothing from its end is
  // recorded.
  if (_world) _world->SetContactListener(nullptr);
  _world = std::make_unique<b2World>(b2Vec2(0, 0));
  _world->SetContactListener(_recorder.get());
  _world->SetContactFilter(_recorder.get());
  Vec2 g = Physics2D::gravity();
  _world->SetGravity({g.x, g.y});
  _worldUsed = false;
  // No valid step has length 0, so NothingCanMove refuses its shortcut until the new world has
  // taken a real step. The new stamp likewise discards the cached answer about dynamic bodies.
  _lastStepDt = 0;
  ++_bodyStamp;
}

b2Body* PhysicsSystem::CreateBody(const b2BodyDef& def) {
  // Box2D's broad phase keeps the shape of its tree from bodies long gone, and the order of contacts follows
  // it; a world that has emptied starts again fresh, so a level plays the same whatever ran before it.
  if (_worldUsed && _world->GetBodyCount() == 0) FreshWorld();
  _worldUsed = true;
  return _world->CreateBody(&def);
}

PhysicsSystem::~PhysicsSystem() {
  Scenes::sceneUnloading().RemoveListener(_unloadListener);
  _world->SetContactListener(nullptr);
  Transform::SetWatcher(kWatchChannel, nullptr);
  // The records die with their blocks, so transforms that outlive the system must drop their
  // pointers to them. A record with no owner is on the free list.
  for (auto& block : _heldBlocks)
    for (std::size_t i = 0; i < kHeldBlock; ++i)
      if (block[i].owner) block[i].owner->setWatchRecord(kWatchChannel, nullptr);
  if (g_current == this) g_current = nullptr;
}

// Returns the transform's record, attaching one if needed. Records live in blocks that never move,
// so the pointer kept on the transform stays valid as more are added.
PhysicsSystem::Held& PhysicsSystem::HeldOn(Transform* t) {
  if (Held* h = HeldOnIfAny(t)) return *h;
  if (_freeHeld.empty()) {
    _heldBlocks.push_back(std::make_unique<Held[]>(kHeldBlock));
    Held* block = _heldBlocks.back().get();
    // Pushed in reverse so that popping from the back hands out the block from its first record
    // on.
    for (std::size_t i = kHeldBlock; i-- > 0;) _freeHeld.push_back(&block[i]);
  }
  Held* h = _freeHeld.back();
  _freeHeld.pop_back();
  h->owner = t;
  t->setWatchRecord(kWatchChannel, h);
  t->Watch(kWatchChannel);
  return *h;
}

// The owner must be reset here, since the destructor takes a set owner as a transform still to be
// detached.
void PhysicsSystem::FreeHeld(Held* h) {
  h->owner = nullptr;
  h->body = nullptr;
  h->colliders.clear();
  _freeHeld.push_back(h);
}

void PhysicsSystem::TransformGone(Transform* t) {
  // The moved list must let go of the transform too, or the next Sync would walk a freed one.
  _moved.Remove(t);
  if (Held* h = HeldOnIfAny(t)) {
    t->setWatchRecord(kWatchChannel, nullptr);
    FreeHeld(h);
  }
}

PhysicsSystem& PhysicsSystem::Current() {
  // The constructor sets g_current, so it is valid once the system has been made.
  if (!g_current) Engine::Instance().AddSystem(std::make_unique<PhysicsSystem>());
  return *g_current;
}

void PhysicsSystem::Compact() {
  // Holes left by what went are closed once they are many, keeping the order.
  if (_holes < 64 || _holes * 2 < _bodyOrder.size() + _colliderOrder.size()) return;
  std::size_t n = 0;
  for (Rigidbody2D* rb : _bodyOrder)
    if (rb) (_bodyOrder[n] = rb)->_slot = n, ++n;
  _bodyOrder.resize(n);
  n = 0;
  for (Collider2D* c : _colliderOrder)
    if (c) (_colliderOrder[n] = c)->_slot = n, ++n;
  _colliderOrder.resize(n);
  _holes = 0;
}

void PhysicsSystem::Register(Rigidbody2D* rb) {
  EndSceneTeardown();
  // A component that is already known keeps its number and place, so switching it off and on
  // doesn't change its turn in the order.
  if (_bodies.insert(rb)) {
    rb->_seq = ++_nextSeq;
    rb->_slot = _bodyOrder.size();
    _bodyOrder.push_back(rb);
    HeldOn(rb->transform()).body = rb;
  }
  EnsureBody(rb);
  // No body was made, for example because the object is inactive; Sync tries again.
  if (!rb->_body) QueueAdd(_waiting, rb, &Rigidbody2D::_waitSlot);
}

void PhysicsSystem::Unregister(Rigidbody2D* rb) {
  // DestroyBody comes first because it puts a registered component on the waiting list, and the
  // next line takes it off.
  DestroyBody(rb);
  QueueRemove(_waiting, rb, &Rigidbody2D::_waitSlot);
  if (_bodies.erase(rb)) {
    if (Held* h = HeldOnIfAny(rb->transform()); h && h->body == rb) h->body = nullptr;
    _bodyOrder[rb->_slot] = nullptr;
    rb->_slot = kNoSlot;
    ++_holes;
    Compact();
  }
}

void PhysicsSystem::Register(Collider2D* c) {
  EndSceneTeardown();
  if (_colliders.insert(c)) {
    c->_seq = ++_nextSeq;
    c->_slot = _colliderOrder.size();
    _colliderOrder.push_back(c);
    HeldOn(c->transform()).colliders.push_back(c);
  }
  // Comes after the slot is set, as MarkDirty queues registered colliders only.
  MarkDirty(c);
}

void PhysicsSystem::Unregister(Collider2D* c) {
  // DestroyFixtures marks the collider dirty and so queues it. The removals have to follow, or a
  // freed collider would stay in the queue.
  DestroyFixtures(c);
  QueueRemove(_dirty, c, &Collider2D::_dirtySlot);
  QueueRemove(_retry, c, &Collider2D::_retrySlot);
  if (_colliders.erase(c)) {
    if (Held* h = HeldOnIfAny(c->transform())) h->colliders.erase(std::remove(h->colliders.begin(), h->colliders.end(), c), h->colliders.end());
    _colliderOrder[c->_slot] = nullptr;
    c->_slot = kNoSlot;
    ++_holes;
    Compact();
  }
  // A freed collider must never be reported; the survivor of a pair hears nothing more of it.
  _contacts.Forget(c);
}

void PhysicsSystem::MarkDirty(Collider2D* c) {
  // The flag is set even for an unregistered collider; only the queue entry depends on
  // registration.
  c->_dirty = true;
  if (c->_slot != kNoSlot) QueueAdd(_dirty, c, &Collider2D::_dirtySlot);
}

void PhysicsSystem::DestroyFixtures(Collider2D* c) {
  // A collider without a rigidbody has a static body of its own, and its fixtures go with that. On
  // a shared body each fixture is removed singly, because other colliders may still use the body.
  if (c->_ownBody) {
    DropBody(c->_ownBody);
    c->_ownBody = nullptr;
  } else if (c->_attached && c->_attached->_body) {
    for (b2Fixture* f : c->_fixtures) c->_attached->_body->DestroyFixture(f);
  }
  if (c->_attached) {
    auto& list = c->_attached->_attachedColliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  }
  c->_fixtures.clear();
  c->_attached = nullptr;
  MarkDirty(c);
}

void PhysicsSystem::DestroyBody(Rigidbody2D* rb) {
  if (!rb->_body) return;
  auto attached = std::move(rb->_attachedColliders);
  rb->_attachedColliders.clear();
  // Destroying the body frees its fixtures, so the colliders only forget their pointers. Being
  // dirty, they are built again at the next sync, on a rigidbody further up or on a body of their
  // own.
  for (Collider2D* c : attached) {
    c->_fixtures.clear();
    c->_attached = nullptr;
    MarkDirty(c);
  }
  // Must be read while the body still exists. EnsureBody gives this velocity to the next body, so
  // a dynamic one that is switched off and on keeps going.
  b2Vec2 v = rb->_body->GetLinearVelocity();
  rb->_pendingVelocity = {v.x, v.y};
  DropBody(rb->_body);
  rb->_body = nullptr;
  ++_bodyStamp;
  if (rb->_slot != kNoSlot) QueueAdd(_waiting, rb, &Rigidbody2D::_waitSlot);
}

// Walks the hierarchy with its own stack, so deep trees don't deepen the call stack.
void PhysicsSystem::MarkSubtreeDirty(GameObject* root) {
  std::vector<Transform*> stack{root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (Held* h = HeldOnIfAny(t))
      for (Collider2D* c : h->colliders) MarkDirty(c);
    for (Transform* child : t->children()) stack.push_back(child);
  }
}

// Does nothing if the body exists or the component is inactive, so it can be called freely.
// Settings made while there was no body are held in the component's fields and enter the
// definition here.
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
  ++_bodyStamp;
  // Recording the pose used keeps PushTransforms from taking the new body for a moved one and
  // setting it again.
  rb->_syncedPos = p;
  rb->_syncedRot = rot;
  QueueRemove(_waiting, rb, &Rigidbody2D::_waitSlot);
  // Colliders below may sit on their own static bodies or on a rigidbody higher up; rebuilding
  // lets them attach to this one.
  MarkSubtreeDirty(rb->gameObject());
}

void PhysicsSystem::BuildCollider(Collider2D* c) {
  DestroyFixtures(c);
  // Has to follow DestroyFixtures, which sets the flag. Otherwise the collider would be rebuilt at
  // each sync.
  c->_dirty = false;
  if (!c->isActiveAndEnabled()) return;
  Rigidbody2D* rb = nullptr;
  // The nearest rigidbody that has a Box2D body wins, starting at the collider's own object. One
  // that is switched off has none and is passed over.
  for (Transform* t = c->transform(); t; t = t->parent()) {
    if (auto* r = t->gameObject()->GetComponent<Rigidbody2D>(); r && r->_body) { rb = r; break; }
  }
  Transform* tr = c->transform();
  Vec3 ls = tr->lossyScale();
  // Mirroring by a negative scale must not give the shapes a negative size.
  Vec2 scale{std::fabs(ls.x), std::fabs(ls.y)};
  Vec3 wp = tr->position();
  float wrot = tr->rotationZ();
  Vec2 worldCenter = tr->TransformVector(c->_offset) + wp.xy();
  b2Body* body;
  Vec2 localCenter;
  float localAngle;
  if (rb) {
    body = rb->_body;
    // Shapes are defined in the body's frame, so the world center and angle are converted. A
    // collider at 90 degrees on a body at 30 gets a local angle of 60 degrees, about 1.047
    // radians.
    b2Vec2 lc = body->GetLocalPoint({worldCenter.x, worldCenter.y});
    localCenter = {lc.x, lc.y};
    localAngle = (wrot * kDeg2Rad) - body->GetAngle();
    c->_attached = rb;
    rb->_attachedColliders.push_back(c);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {wp.x, wp.y};
    def.angle = wrot * kDeg2Rad;
    body = CreateBody(def);
    b2Vec2 lc = body->GetLocalPoint({worldCenter.x, worldCenter.y});
    localCenter = {lc.x, lc.y};
    // The body itself already carries the collider's rotation; adding it here would turn the shape
    // twice.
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
  // Sync compares against these to see whether a new layer needs refiltering or a new scale needs
  // a rebuild.
  c->_builtLayer = c->gameObject()->layer();
  c->_builtScale = ls;
  // Box2D derives mass from the fixtures, so the result is scaled to the configured mass. Fixtures
  // giving mass 4 and inertia 2 with a configured mass of 10 use k = 2.5, and the inertia becomes
  // 5. Resetting first keeps earlier scalings from piling up. A body whose fixtures give no mass
  // is left alone.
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

// A child can be collected twice, once for itself and once below a moved parent. InOrder removes
// the repeat.
void PhysicsSystem::CollectMoved(std::vector<Rigidbody2D*>& bodies, std::vector<Collider2D*>& colliders) {
  std::vector<Transform*> stack = _moved.Take();
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (Held* h = HeldOnIfAny(t)) {
      if (h->body) bodies.push_back(h->body);
      colliders.insert(colliders.end(), h->colliders.begin(), h->colliders.end());
    }
    // What is not watched below has no body or collider in it.
    for (Transform* child : t->children())
      if (child->watched(kWatchChannel)) stack.push_back(child);
  }
}

void PhysicsSystem::Sync() {
  EndSceneTeardown();
  if (!_waiting.empty()) {
    // A copy is needed because EnsureBody removes the rigidbody from the waiting list when it
    // succeeds.
    std::vector<Rigidbody2D*> waiting = _waiting;
    InOrder(waiting, &Rigidbody2D::_seq);
    // Runs before the dirty queue is taken, so colliders that a new body marks dirty are built in
    // this same sync.
    for (Rigidbody2D* rb : waiting) EnsureBody(rb);
  }
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders = QueueTake(_dirty, &Collider2D::_dirtySlot);
  for (Collider2D* c : QueueTake(_retry, &Collider2D::_retrySlot)) colliders.push_back(c);
  CollectMoved(bodies, colliders);
  if (bodies.empty() && colliders.empty()) return;
  InOrder(bodies, &Rigidbody2D::_seq);
  InOrder(colliders, &Collider2D::_seq);
  // Bodies first take the poses of their (possibly moved) transforms: a collider built against a body still at
  // its old pose would keep that offset for good.
  PushTransforms(bodies, colliders);
  for (Collider2D* c : colliders) {
    bool shouldHave = c->isActiveAndEnabled();
    bool has = !c->_fixtures.empty();
    // Also catches a collider whose active state changed without anyone marking it: active without
    // fixtures, or inactive with some.
    if (c->_dirty || shouldHave != has) {
      BuildCollider(c);
      if (c->isActiveAndEnabled() && c->_fixtures.empty()) QueueAdd(_retry, c, &Collider2D::_retrySlot);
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
      // Box2D keeps earlier filter decisions for existing contacts; Refilter makes it ask
      // ShouldCollide again with the new layer.
      for (b2Fixture* f : c->_fixtures) f->Refilter();
    }
  }
  PushTransforms(bodies, colliders);
}

void PhysicsSystem::PushTransforms(const std::vector<Rigidbody2D*>& bodies, const std::vector<Collider2D*>& colliders) {
  for (Rigidbody2D* rb : bodies) {
    if (!rb->_body) continue;
    Vec3 p = rb->transform()->position();
    float r = rb->transform()->rotationZ();
    // Compared with the pose last exchanged, so a body that hasn't really moved isn't woken. The
    // stored pose changes only on a push, so tiny moves add up: three of 0.000004 pass the limit
    // of 0.00001 together.
    if (!Near(p, rb->_syncedPos) || !Near(r, rb->_syncedRot)) {
      rb->_body->SetTransform({p.x, p.y}, r * kDeg2Rad);
      rb->_body->SetAwake(true);
      rb->_syncedPos = p;
      rb->_syncedRot = r;
    }
  }
  for (Collider2D* c : colliders) {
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
    if (!rb) continue;
    b2Body* b = rb->_body;
    if (!b || !b->IsEnabled()) continue;
    // Static bodies and resting kinematic ones are skipped, which leaves their transforms to game
    // code.
    bool moves = b->GetType() == b2_dynamicBody ||
                 (b->GetType() == b2_kinematicBody && (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0));
    if (!moves) continue;
    b2Vec2 p = b->GetPosition();
    Transform* t = rb->transform();
    Vec3 old = t->position();
    // Box2D has no depth, so the transform keeps its own z.
    t->setPosition({p.x, p.y, old.z});
    // A dynamic body with frozen rotation can't turn in the solver, so the transform's angle
    // stands. A kinematic one may still be turned by its own angular velocity.
    if (!rb->_freezeRotation || b->GetType() == b2_kinematicBody) {
      Vec3 e = t->eulerAngles();
      t->setEulerAngles({e.x, e.y, b->GetAngle() * kRad2Deg});
    }
    // Read back from the transform, because writing it marks it as moved. The next Sync then finds
    // no difference and doesn't push the pose back.
    rb->_syncedPos = t->position();
    rb->_syncedRot = t->rotationZ();
  }
}

bool PhysicsSystem::NothingCanMove(float dt) {
  // A step keeps its length for the next (Box2D scales the carried impulses by the ratio): any other length
  // steps for real.
  if (dt <= 0 || dt != _lastStepDt || _world->GetContactCount() != 0) return false;
  // The scan for a dynamic body is repeated only when the stamp shows that bodies were made, freed
  // or changed.
  if (_quietStamp != _bodyStamp) {
    _quietStamp = _bodyStamp;
    _anyDynamic = false;
    for (Rigidbody2D* rb : _bodyOrder)
      if (rb && rb->_body && rb->_body->GetType() == b2_dynamicBody) {
        _anyDynamic = true;
        break;
      }
  }
  if (_anyDynamic) return false;
  // A sleeping kinematic body stays where it is until something of ours wakes it (a move, a velocity).
  for (Rigidbody2D* rb : _bodyOrder)
    if (rb && rb->_body && rb->_body->GetType() == b2_kinematicBody && rb->_body->IsEnabled() &&
        rb->_body->IsAwake())
      return false;
  return true;
}

void PhysicsSystem::PhysicsStep(float dt) {
  Vec2 g = Physics2D::gravity();
  _world->SetGravity({g.x, g.y});
  Sync();
  // The velocity that reaches the target in one step: from x = 1 to 1.5 with dt = 0.02 it is 25.
  // It is set before NothingCanMove is asked, since a nonzero velocity wakes a kinematic body and
  // so forces a real step.
  for (Rigidbody2D* rb : _bodyOrder) {
    if (!rb || !rb->_body || !rb->_hasMoveTarget) continue;
    b2Vec2 p = rb->_body->GetPosition();
    rb->_body->SetLinearVelocity({(rb->_moveTarget.x - p.x) / dt, (rb->_moveTarget.y - p.y) / dt});
  }
  if (NothingCanMove(dt)) {
    // Stepping a world with no dynamic body, no awake kinematic one and no contact changes nothing but
    // the broad phase's list of moved proxies, which it empties finding no pair (a pair needs a dynamic body).
    // Only that is done, not the step's walks over every body.
    const_cast<b2ContactManager&>(_world->GetContactManager()).FindNewContacts();
  } else {
    // Uses 8 velocity and 3 position iterations.
    _world->Step(dt, 8, 3);
    _lastStepDt = dt;
  }
  PullTransforms();
  // A move target lasts one step, after which the body stops instead of gliding on. This must
  // follow PullTransforms, which skips a kinematic body without velocity and would miss the move.
  for (Rigidbody2D* rb : _bodyOrder) {
    if (!rb || !rb->_body || !rb->_hasMoveTarget) continue;
    rb->_hasMoveTarget = false;
    rb->_body->SetLinearVelocity({0, 0});
  }
  // Runs last, outside the world's step and with the transforms up to date, so handlers see the
  // finished state. The check tells the book which colliders are still registered.
  _contacts.Dispatch([this](const Collider2D* c) { return IsLive(c); });
}

}  // namespace umb
