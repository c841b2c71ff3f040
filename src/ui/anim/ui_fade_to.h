#pragma once
#include <functional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace umb {

/// Fades every interface renderer below its element on unscaled time, then removes itself.
class UIFadeTo : public Component {
 public:
  using Callback = std::function<void(bool)>;

  /// Nothing (null) when `obj` is none; otherwise adds the fade to `obj` and starts it.
  static UIFadeTo* createAction(GameObject* obj, float time, float startAlpha, float endAlpha, Ease easeType,
                                float delay, Callback callback);

  void fade(float time, float from, float to, Ease easeType, float delay);
  /// Ease by name ("linear", "easeOutBack", ...); an unknown name throws std::invalid_argument.
  void fade(float time, float from, float to, std::string_view easeType, float delay);
  void fade(float time, float from, float to, std::string_view easeType) { fade(time, from, to, easeType, 0); }
  void fade(float time, float from, float to) { fade(time, from, to, Ease::Linear, 0); }
  void setCompletedCallback(Callback callback) { _callback = std::move(callback); }
  const TweenPtr& tween() const { return _tween; }

  void OnDestroy() override;

 private:
  Callback _callback;
  TweenPtr _tween;
};

}  // namespace umb
