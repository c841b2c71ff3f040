#pragma once

namespace umb {

/// An object that returns to its starting state when the player respawns.
class IResetObject {
 public:
  virtual ~IResetObject() = default;
  virtual void Reset() = 0;
};

}  // namespace umb
