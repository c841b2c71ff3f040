/*
 * Opens the linked door on the player's touch and hides the key by switching off its collider and
 * sprite. DoReset shows it again unless a checkpoint has locked it.
 */
#include "play/objects/key.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/contact_tags.h"
#include "play/objects/door.h"
#include "play/play_sound.h"

namespace umb {

void Key::SetDoor(Door* door) { doorToOpen = door; }

void Key::LinkDoor(GameObject* door) { doorToOpen = door ? door->GetComponent<Door>() : nullptr; }

void Key::SetDoorToOpen(LevelDoorLink* door) { doorToOpen = dynamic_cast<Door*>(door); }

void Key::Start() {
  _collider = GetComponent<Collider2D>();
  if (!_displayer) _displayer = GetComponent<SpriteRenderer>();
}

void Key::OnTriggerEnter2D(Collider2D* other) {
  // Without a living door the key stays where it is and cannot be picked up.
  if (!IsPlayerContact(other) || !IsAlive(doorToOpen)) return;
  doorToOpen->Open();
  ShowKey(false);
  PlaySound(SoundType::GET_KEY);
  CreatePickupEffect();
}

void Key::CreatePickupEffect() {
  if (pickUpEffect.empty()) return;
  if (GameObject* fx = Templates::Instantiate(pickUpEffect, transform()->parent())) {
    fx->transform()->setPosition(transform()->position());
    fx->transform()->setEulerAngles({0, 0, 0});
  }
}

void Key::ShowKey(bool shown) {
  // The collider is looked up here as well, because a reset or lock may come before Start.
  if (!_collider) _collider = GetComponent<Collider2D>();
  if (IsAlive(_collider)) _collider->setEnabled(shown);
  if (IsAlive(_displayer)) _displayer->setEnabled(shown);
}

void Key::DoReset() { ShowKey(true); }

void Key::LockReset() {
  BaseResetObject::LockReset();
  ShowKey(false);
}

void Key::OnCheckpointTaken() {
  // IsOpened is true from the request on, even while the door waits for the player to land. Key
  // and door are locked together, so that one does not reset without the other.
  if (IsResetLocked() || !IsAlive(doorToOpen) || !doorToOpen->IsOpened()) return;
  LockReset();
  doorToOpen->LockReset();
}

}  // namespace umb
