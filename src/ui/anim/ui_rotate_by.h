#pragma once
#include <functional>

#include "platform/engine/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace umb {

class RectTransform;

/// Turns its element about z from 0 by a number of degrees on unscaled time; loops or removes itself.
class UIRotateBy : public Component {
 public:
  using Callback = std::function<void(GameObject*)>;

  /// Adds the action to `target` and starts it; `loopType` 0 plays once, anything else repeats.
  static UIRotateBy* createAction(GameObject* target, float runTime, float rotateValue, Ease easeType, int loopType);
  void setCompletedCallback(Callback callback) { _callback = std::move(callback); }
  const TweenPtr& tween() const { return _tween; }

  void OnDestroy() override;

 private:
  void Run();
  RectTransform* _rectTrans = nullptr;
  Callback _callback;
  int _loopType = 0;
  float _time = 0;
  float _rotVal = 0;
  Ease _easeType = Ease::Linear;
  TweenPtr _tween;
};

}  // namespace umb
