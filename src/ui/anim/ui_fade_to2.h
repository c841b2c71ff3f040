#pragma once
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace umb {

class Graphic;

/// Fades the interface renderers below its element from one alpha to another.
class UIFadeTo2 : public Component {
 public:
  using Callback = std::function<void(GameObject*)>;

  /// Starts the fade (unscaled time, linear); the caller may change ease, delay and clock on the returned tween.
  TweenPtr Play(float from, float to, float duration, bool autoDestroy, Callback callback = {});
  float alpha() const { return _alpha; }

  void OnDestroy() override;

 private:
  float _alpha = 1;
  std::vector<Ref<Graphic>> _canvasRenderers;
  TweenPtr _tween;
};

}  // namespace umb
