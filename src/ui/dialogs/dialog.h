#pragma once
#include <functional>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace umb {

class DialogManager;

/// Base of every managed modal window: opens by scaling up from nothing in 0.3 s and closes by scaling back,
/// then the manager removes it. Created through DialogManager::CreateDialog, which stacks it.
class Dialog : public Component {
 public:
  static constexpr float kAnimTime = 0.3f;
  using Callback = std::function<void()>;

  /// The back key may close it.
  bool CanDismiss = true;
  /// Its animations run in real time, also while the game is paused.
  bool IgnoreTimeScale = true;
  Ref<DialogManager> Manager;

  virtual void Show();
  /// The scale the dialog shows at: 1, or less when its rectangle would not fit on the screen.
  float FitScale() const;
  /// Makes its buttons non-interactive and closes; a second call while closing does nothing.
  virtual void Hide();
  /// Runs once the open animation has ended (one callback; a new one replaces the old).
  Dialog* OnDialogDidShow(Callback callback);
  /// Runs once the close animation has ended, before the dialog is removed.
  Dialog* OnDialogDidHide(Callback callback);

  bool isHiding() const { return _hiding; }
  /// The open or close animation is running.
  bool isAnimating() const { return _scaleTween && _scaleTween->isActive(); }

  void OnDestroy() override;

 protected:
  Callback _onShowCallback;
  Callback _onHideCallback;
  TweenPtr _scaleTween;
  bool _hiding = false;
};

}  // namespace umb
