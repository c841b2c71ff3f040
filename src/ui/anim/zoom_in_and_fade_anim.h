#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace umb {

/// Hidden until played; then scales from a start to an end scale while fading in, on unscaled time.
class ZoomInAndFadeAnim : public Component {
 public:
  Vec3 _startScale{1, 1, 1};
  Vec3 _endScale{1, 1, 1};
  float _animTime = 1;
  Ease _easeType = Ease::Linear;
  float _delay = 0;

  void Play();
  const TweenPtr& tween() const { return _tween; }

  void Awake() override;
  void OnDestroy() override;

 private:
  TweenPtr _tween;
};

}  // namespace umb
