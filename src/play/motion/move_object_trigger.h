#pragma once
#include "level/level_object_links.h"
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class MoveObjectAction;
class SpriteRenderer;
class BoxCollider2D;

/// The zone that starts a `Manual` mover when the player enters it.
class MoveObjectTrigger : public Component, public LevelMoveTriggerLink {
 public:
  MoveObjectAction* MoveObject() const { return _moveObject; }
  void SetMoveObject(MoveObjectAction* mover);
  Vec2 Position() const;
  void SetPosition(Vec2 p);
  /// Size in cells.
  Vec2 Scale() const;
  void SetScale(Vec2 cells);
  // The map builder's wiring of a document object's trigger area.
  void SetMover(LevelMover* mover) override;
  void SetArea(Vec2 position, Vec2 scale) override;

  void Awake() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  void Fire(Collider2D* other);
  SpriteRenderer* _sprite = nullptr;
  BoxCollider2D* _box = nullptr;
  Ref<MoveObjectAction> _moveObject;
  Vec2 _cells{1, 1};
};

}  // namespace umb
