#pragma once

namespace umb {

/// Read each frame by the gravity indicators: a gravity timer component that also implements this shows how
/// much of its period is left. Header only, so the timer's module needs no link to the interface.
class IGravityProgress {
 public:
  virtual ~IGravityProgress() = default;
  /// 1 just after a flip, falling to 0 at the next one.
  virtual float GravityFractionLeft() const = 0;
};

}  // namespace umb
