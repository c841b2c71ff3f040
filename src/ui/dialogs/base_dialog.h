#pragma once
#include <functional>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace umb {

/// The older self-contained dialog base (placed in templates, e.g. the review prompt): its own black screen,
/// optional pausing of the game while shown, and the same 0.3-second scale in and out.
class BaseDialog : public Component {
 public:
  using Callback = std::function<void()>;

  Ref<GameObject> dialog;
  Ref<GameObject> blackScreen;
  bool pauseTimeScaleOnShow = true;
  float savedTimeScale = 1;
  Callback didShowCallback;
  Callback didHideCallback;

  virtual void Initialize() {}
  void DoShow();
  void DoHide();
  void SetPauseTimeScaleOnShow(bool pauseOnShow) { pauseTimeScaleOnShow = pauseOnShow; }
  void OnDidShow(Callback callback) { didShowCallback = std::move(callback); }
  void OnDidHide(Callback callback) { didHideCallback = std::move(callback); }

  void Start() override;
  void OnDestroy() override;

 private:
  TweenPtr _tween;
};

}  // namespace umb
