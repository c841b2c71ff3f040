#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "play/pool_effect.h"

namespace umb {

/// The play scene's effects; the last one created is the instance.
class EffectManager : public Component {
 public:
  static EffectManager* Instance() { return _instance; }
  PoolEffect _hitWallPool;
  void PlayHitWallEffect(Vec3 position) { _hitWallPool.CreateEffect(position); }

  void Awake() override { _instance = this; }
  void OnDestroy() override {
    if (_instance == this) _instance = nullptr;
  }

 private:
  static inline EffectManager* _instance = nullptr;
};

}  // namespace umb
