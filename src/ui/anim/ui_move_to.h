#pragma once
#include <functional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace umb {

class RectTransform;

/// Moves its element's anchored position on unscaled time, then removes itself.
class UIMoveTo : public Component {
 public:
  using Callback = std::function<void(GameObject*)>;

  /// Ease by name; an unknown name throws std::invalid_argument. Nothing happens for an element without a rectangle.
  void move(float time, Vec2 fromPos, Vec2 toPos, std::string_view easeType, float delay);
  void move(float time, Vec2 fromPos, Vec2 toPos, std::string_view easeType) { move(time, fromPos, toPos, easeType, 0); }
  void move(float time, Vec2 fromPos, Vec2 toPos) { move(time, fromPos, toPos, "linear", 0); }
  void move(float time, Vec2 fromPos, Vec2 toPos, Ease easeType, float delay);
  void setCompletedCallback(Callback callback) { _callback = std::move(callback); }
  const TweenPtr& tween() const { return _tween; }

  void OnDestroy() override;

 private:
  RectTransform* _rectTrans = nullptr;
  Callback _callback;
  TweenPtr _tween;
};

}  // namespace umb
