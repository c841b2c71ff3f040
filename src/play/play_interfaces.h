#pragma once
#include <string>
#include <vector>

#include "platform/engine/math_types.h"

namespace umb {

class GameObject;
class PlayerController;
class IGravityTimer;

/// The in-level interface as the play scene drives it (pause menu controller and game interface). The
/// interface's template carries a component implementing this.
class IPlayInterface {
 public:
  virtual ~IPlayInterface() = default;
  /// The black layer that hides the level while it is being built.
  virtual void SetBlackCover(bool covered) = 0;
  virtual void InitializeForPlayer(PlayerController* player, IGravityTimer* gravityTimer) = 0;
  /// The death flash.
  virtual void DoBlink() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual void DoAnimFadeIn() = 0;
  /// The "Tap to skip" line shown while the level-start pan runs.
  virtual void ShowSkipHint(bool shown) = 0;
};

/// The level builder of document levels, on the "Levels/World1/EditLevel" template.
class IMapDataLoader {
 public:
  virtual ~IMapDataLoader() = default;
  /// Builds the level from the document; false when it cannot.
  virtual bool LoadMap(const std::string& document) = 0;
  virtual BoundsBox GetLimitBounds() const = 0;
  /// Built objects in the builder's order.
  virtual std::vector<GameObject*> GetKeys() const = 0;
  virtual std::vector<GameObject*> GetDoors() const = 0;
  virtual std::vector<GameObject*> GetTeleports() const = 0;
};

}  // namespace umb
