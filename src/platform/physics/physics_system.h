#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/physics/physics_types.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2BodyDef;

namespace umb {

class ContactRecorder;

/// Owns the Box2D world, keeps bodies and transforms in step, and reports contacts after each step,
/// never from inside Box2D's callbacks.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// The installed system; installs one into the engine on first use.
  static PhysicsSystem& Current();

  int Order() const override { return 100; }
  void PhysicsStep(float dt) override;

  b2World& world() { return *_world; }
  /// Builds what changed since the last step (new or moved colliders, bodies) so queries see it.
  void Sync();

  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void DestroyFixtures(Collider2D* collider);
  void DestroyBody(Rigidbody2D* body);
  void MarkSubtreeDirty(GameObject* root);
  bool IsLive(const Collider2D* c) const { return _colliders.count(const_cast<Collider2D*>(c)) > 0; }
  std::size_t ContactCount() const { return _touching.size(); }

 private:
  friend class ContactRecorder;
  struct PairKey {
    Collider2D* a;
    Collider2D* b;
    // Pairs are ordered by the colliders' creation, never by their addresses, so a run does not depend on
    // what the process did before it.
    std::uint64_t ia = 0, ib = 0;
    bool operator<(const PairKey& o) const { return std::pair(ia, ib) < std::pair(o.ia, o.ib); }
  };
  struct ContactEvent {
    bool begin;
    PairKey pair;
    bool trigger;
    Vec2 normal;  // from a toward b
    Vec2 point;
  };
  void FreshWorld();
  b2Body* CreateBody(const b2BodyDef& def);
  void BuildCollider(Collider2D* c);
  void EnsureBody(Rigidbody2D* rb);
  void PushTransforms();
  void PullTransforms();
  void Dispatch();
  void Deliver(Collider2D* receiver, Collider2D* other, bool trigger, int phase, Vec2 normal, Vec2 point);
  void Record(ContactEvent e) { _events.push_back(e); }

  std::unique_ptr<b2World> _world;
  bool _worldUsed = false;
  std::unique_ptr<ContactRecorder> _recorder;
  std::set<Rigidbody2D*> _bodies;
  std::set<Collider2D*> _colliders;
  std::vector<Rigidbody2D*> _bodyOrder;
  std::vector<Collider2D*> _colliderOrder;
  std::vector<ContactEvent> _events;
  std::map<PairKey, ContactEvent> _touching;
};

}  // namespace umb
