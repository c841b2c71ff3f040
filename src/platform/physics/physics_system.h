#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/changed_transforms.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/pointer_set.h"
#include "platform/engine/transform.h"
#include "platform/physics/contact_book.h"
#include "platform/physics/physics_types.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2BodyDef;

namespace umb {

class ContactRecorder;

/// Owns the Box2D world, keeps bodies and transforms in step, and reports contacts after each step, never from
/// inside Box2D's callbacks. It watches the transforms of its bodies and colliders, so keeping in step costs
/// what moved or changed since the last time, not every body and collider.
class PhysicsSystem : public EngineSystem, public Transform::Watcher {
 public:
  /// The transform watch channel of the physics.
  static constexpr int kWatchChannel = 0;

  PhysicsSystem();
  ~PhysicsSystem() override;

  /// The installed system; installs one into the engine on first use.
  static PhysicsSystem& Current();

  int Order() const override { return 100; }
  void PhysicsStep(float dt) override;

  b2World& world() {
    EndSceneTeardown();
    return *_world;
  }
  /// Builds what changed since the last step (new or moved colliders, bodies) so queries see it.
  void Sync();

  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void DestroyFixtures(Collider2D* collider);
  void DestroyBody(Rigidbody2D* body);
  /// Every collider at or below `root` is built again at the next sync.
  void MarkSubtreeDirty(GameObject* root);
  /// A collider's shape or settings changed: it is built again at the next sync.
  void MarkDirty(Collider2D* collider);
  bool IsLive(const Collider2D* c) const { return _colliders.count(c) > 0; }
  bool IsLiveBody(const Rigidbody2D* rb) const { return _bodies.count(rb) > 0; }
  std::size_t ContactCount() const { return _contacts.touchingCount(); }
  /// The Box2D bodies the world holds now.
  int WorldBodyCount();

  /// The scene is about to be torn down whole: until something registers or syncs again, the Box2D bodies of
  /// what goes are only set aside, and dropped with the world at once if nothing is left in it.
  void BeginSceneTeardown() { _tearingDown = true; }

  /// A body's type or switched-on state changed.
  void NoteBodyChange() { ++_bodyStamp; }

  void TransformChanged(Transform* t) override { _moved.Add(t); }
  void TransformGone(Transform* t) override;

 private:
  friend class ContactRecorder;
  void FreshWorld();
  b2Body* CreateBody(const b2BodyDef& def);
  void BuildCollider(Collider2D* c);
  void EnsureBody(Rigidbody2D* rb);
  void CollectMoved(std::vector<Rigidbody2D*>& bodies, std::vector<Collider2D*>& colliders);
  void PushTransforms(const std::vector<Rigidbody2D*>& bodies, const std::vector<Collider2D*>& colliders);
  void PullTransforms();
  void Record(const ContactBook::ContactEvent& e) { _contacts.Record(e); }
  void Compact();
  void EndSceneTeardown();
  void DropBody(b2Body* body);
  bool NothingCanMove(float dt);
  /// What of the physics sits on a transform (kept on the transform itself).
  struct Held {
    Transform* owner = nullptr;
    Rigidbody2D* body = nullptr;
    std::vector<Collider2D*> colliders;
  };
  Held& HeldOn(Transform* t);
  void FreeHeld(Held* h);
  static Held* HeldOnIfAny(const Transform* t) { return static_cast<Held*>(t->watchRecord(kWatchChannel)); }

  std::unique_ptr<b2World> _world;
  bool _worldUsed = false;
  std::unique_ptr<ContactRecorder> _recorder;
  PointerSet<const Rigidbody2D> _bodies;
  PointerSet<const Collider2D> _colliders;
  // Registration order (Box2D's results depend on the order things are made and moved); gone ones leave holes
  // until there are many.
  std::vector<Rigidbody2D*> _bodyOrder;
  std::vector<Collider2D*> _colliderOrder;
  std::size_t _holes = 0;
  std::uint64_t _nextSeq = 0;
  std::vector<Collider2D*> _dirty;     // to build again
  std::vector<Collider2D*> _retry;     // should have fixtures but got none: tried at every sync
  std::vector<Rigidbody2D*> _waiting;  // registered without a Box2D body (switched off, or not yet able)
  ChangedTransforms _moved{kWatchChannel};
  // Held records come from blocks kept for the system's life and go back to a free list: a scene of many
  // colliders made and torn down again costs no allocation for them after the first (their lists keep room).
  std::vector<std::unique_ptr<Held[]>> _heldBlocks;
  std::vector<Held*> _freeHeld;
  bool _tearingDown = false;
  std::vector<b2Body*> _doomed;  // set aside during a teardown, in the order they went
  std::uint64_t _unloadListener = 0;
  ContactBook _contacts;
  // Whether there is a dynamic body, known while no body is made, freed or changed in type or state.
  std::uint64_t _bodyStamp = 1, _quietStamp = 0;
  bool _anyDynamic = true;
  float _lastStepDt = 0;  // of the last real step
};

}  // namespace umb
