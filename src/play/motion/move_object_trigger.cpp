/*
 * Turns a player's contact with a zone into Activate() on the linked mover. The trigger and the
 * collision callback both end in Fire, so the zone reacts whether contact arrives as an overlap or
 * as a solid hit. Its size is held in cells and multiplied by kCellSize for the sprite and the
 * box, which SetScale keeps equal.
 */
#include "play/motion/move_object_trigger.h"

#include "level/level_document.h"
#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/contact_tags.h"
#include "play/motion/move_object_action.h"

namespace umb {

void MoveObjectTrigger::Awake() {
  _sprite = GetComponent<SpriteRenderer>();
  _box = GetComponent<BoxCollider2D>();
  if (_sprite) _cells = _sprite->size() * (1.0f / kCellSize);
}

void MoveObjectTrigger::SetMoveObject(MoveObjectAction* mover) { _moveObject = mover; }

Vec2 MoveObjectTrigger::Position() const { return transform()->position().xy(); }

void MoveObjectTrigger::SetPosition(Vec2 p) {
  // Only x and y come from the caller; the old z is written back so that the zone keeps its depth.
  Vec3 old = transform()->position();
  transform()->setPosition({p.x, p.y, old.z});
}

// The sprite's size wins over _cells, so a resize made on the sprite itself is seen here; _cells
// answers only when there is no sprite.
Vec2 MoveObjectTrigger::Scale() const { return _sprite ? _sprite->size() * (1.0f / kCellSize) : _cells; }

void MoveObjectTrigger::SetScale(Vec2 cells) {
  _cells = cells;
  Vec2 size = cells * kCellSize;
  if (_sprite) _sprite->setSize(size);
  if (_box) _box->setSize(size);
}

// A LevelMover of another type casts to null, which replaces any earlier link.
void MoveObjectTrigger::SetMover(LevelMover* mover) { _moveObject = dynamic_cast<MoveObjectAction*>(mover); }

void MoveObjectTrigger::SetArea(Vec2 position, Vec2 scale) {
  SetPosition(position);
  SetScale(scale);
}

void MoveObjectTrigger::Fire(Collider2D* other) {
  if (IsPlayerContact(other) && IsAlive(_moveObject)) _moveObject->Activate();
}

void MoveObjectTrigger::OnTriggerEnter2D(Collider2D* other) { Fire(other); }
void MoveObjectTrigger::OnCollisionEnter2D(const Collision2D& c) { Fire(c.collider); }

}  // namespace umb
