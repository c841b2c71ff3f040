#pragma once
#include <string>

#include "level/level_object_links.h"
#include "platform/engine/ref.h"
#include "play/base_reset_object.h"
#include "play/level_object_hooks.h"

namespace umb {

class Door;
class SpriteRenderer;
class Collider2D;

/// A key: taking it opens its door.
class Key : public BaseResetObject, public IDoorKey, public ICheckpointLock, public LevelKeyLink {
 public:
  Ref<SpriteRenderer> _displayer;
  /// Template of the pick-up burst.
  std::string pickUpEffect = "Effects/KeyPickup";

  Door* GetDoor() const { return doorToOpen; }
  void SetDoor(Door* door);
  void LinkDoor(GameObject* door) override;
  void SetDoorToOpen(LevelDoorLink* door) override;
  void CreatePickupEffect();
  void DoShowEffectGet() {}

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void DoReset() override;
  void LockReset() override;
  /// A checkpoint keeps a key whose door is open taken, and the door open.
  void OnCheckpointTaken() override;

 private:
  void ShowKey(bool shown);
  Ref<Door> doorToOpen;
  Ref<Collider2D> _collider;
};

}  // namespace umb
