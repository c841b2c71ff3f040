#include "platform/tween/tweens.h"

namespace umb {
namespace {

/// A tween with nothing to move: only its time and callbacks matter.
class IdleTween : public Tween {
 public:
  using Tween::Tween;

 protected:
  void Apply(float) override {}
};

}  // namespace

TweenPtr Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
  auto t = std::make_shared<IdleTween>(seconds);
  t->SetEase(Ease::Linear);
  t->SetUnscaled(unscaled);
  t->OnComplete(std::move(fn));
  TweenManager::Instance().Add(t);
  return t;
}

}  // namespace umb
