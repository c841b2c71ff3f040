#pragma once
#include "platform/engine/component.h"

namespace umb {

class GameObject;

/// A checkpoint object placed in the level: touching it running in its direction makes it the respawn point.
class CheckPoint : public Component {
 public:
  float gravityScale = 1;
  bool movingRight = true;
  bool added = false;

  virtual void DoActionTriggerPlayer(GameObject* obj);
  virtual void OnTriggerPlayer(GameObject* /*obj*/) {}
  virtual bool IsDisableWhenHit() { return true; }
  virtual bool CanAddCheckpoint(GameObject* obj);
  virtual void UpdateDirection();

  void Start() override { UpdateDirection(); }
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerStay2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 protected:
  /// Steps 3 to 6 of taking the checkpoint (current checkpoint, record, collider, locks, added).
  void Take();
  /// Direction and gravity from the object's turn and mirroring (the start and the editor's checkpoint).
  void DirectionFromTurn();
};

}  // namespace umb
