#pragma once
#include "platform/engine/component.h"
#include "play/level_object_hooks.h"

namespace umb {

/// A deadly object (spikes, blocks): touching it kills the player.
class EnemyController : public Component, public IEnemyIndexed {
 public:
  int Index() const { return _index; }
  void SetIndex(int index) override { _index = index; }
  int GetIndex() const override { return _index; }
  bool IsExploding() const override { return false; }

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  int _index = 0;
};

}  // namespace umb
