#pragma once
#include <string>

#include "play/base_reset_object.h"
#include "play/level_object_hooks.h"

namespace umb {

/// An enemy that a moving platform smashes; it kills the player until then and comes back on respawn.
class EnemyExploiseAction : public BaseResetObject, public IEnemyIndexed {
 public:
  std::string exploisionParticle = "Effects/Explosion";

  int Index() const { return _index; }
  void SetIndex(int index) override { _index = index; }
  int GetIndex() const override { return _index; }
  bool IsExploding() const override { return true; }
  bool IsBroken() const { return _broken; }

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void DoReset() override;

 private:
  void SetParts(bool on);
  int _index = 0;
  bool _broken = false;
};

}  // namespace umb
