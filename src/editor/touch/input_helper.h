#pragma once
#include <functional>

#include "platform/engine/math_types.h"

namespace umb {

/// A source of one editor finger in world coordinates, polled once a frame by the touch manager.
class InputHelper {
 public:
  using PositionCallback = std::function<void(Vec3 worldPos)>;
  using MoveCallback = std::function<void(Vec3 worldPos, Vec3 delta)>;
  virtual ~InputHelper() = default;

  void OnTouchBegan(PositionCallback cb) { _beganCallback = std::move(cb); }
  void OnTouchMoved(MoveCallback cb) { _moveCallback = std::move(cb); }
  void OnTouchEnded(PositionCallback cb) { _endCallback = std::move(cb); }

  /// Base: the pointer is not over an interface element.
  virtual bool CanHaveInput();
  void Update() { InnerUpdate(); }

 protected:
  virtual void InnerUpdate() {}
  PositionCallback _beganCallback;
  MoveCallback _moveCallback;
  PositionCallback _endCallback;
};

/// The first touch (a finger or the left mouse button), ignored while it is over the interface or a text field
/// is being edited.
class MobileInputHelper : public InputHelper {
 public:
  bool CanHaveInput() override;

 protected:
  void InnerUpdate() override;

 private:
  Vec3 _lastLocation;
  bool _hasBegin = false;
};

}  // namespace umb
