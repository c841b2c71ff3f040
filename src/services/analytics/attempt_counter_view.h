#pragma once

namespace umb {

/// Where a tracker shows the attempt count (the level loader's attempt text).
class IAttemptCounterView {
 public:
  virtual ~IAttemptCounterView() = default;
  virtual void UpdateAttemptCount(int count) = 0;
};

}  // namespace umb
