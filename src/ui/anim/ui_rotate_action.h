#pragma once
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace umb {

class RectTransform;

/// A turn of an interface element about z on unscaled time that loops or removes itself when done; the kinds
/// differ only in where the turn starts and ends.
class UIRotateAction : public Component {
 public:
  using Callback = std::function<void(GameObject*)>;

  void setCompletedCallback(Callback callback) { _callback = std::move(callback); }
  const TweenPtr& tween() const { return _tween; }
  void OnDestroy() override;

 protected:
  /// Adds a `T` to `target` and starts it; `loopType` 0 plays once, anything else repeats from the same start.
  template <class T>
  static T* Start(GameObject* target, float runTime, float rotateValue, Ease easeType, int loopType) {
    if (!NotDestroyed(target)) return nullptr;
    auto* action = target->AddComponent<T>();
    action->Setup(runTime, rotateValue, easeType, loopType);
    action->Run();
    return action;
  }
  /// The angles of one turn, read when the action starts.
  virtual float From() const = 0;
  virtual float To() const = 0;

  float _rotVal = 0;
  float _currRot = 0;  // the element's angle when the action was added

 private:
  void Setup(float runTime, float rotateValue, Ease easeType, int loopType);
  void Run();
  RectTransform* _rectTrans = nullptr;
  Callback _callback;
  int _loopType = 0;
  float _time = 0;
  Ease _easeType = Ease::Linear;
  TweenPtr _tween;
};

}  // namespace umb
