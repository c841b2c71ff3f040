#pragma once
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// Grows or shrinks its object to a target scale at a constant rate; templates and animations start it.
class ScaleAction : public Component {
 public:
  static inline std::function<void(bool)> onScaleDoneListener = [](bool) {};

  void scaleTo(float time, float sX, float sY);
  void setDeactiveWhenDone(bool value) { isDeactiveWhenDone = value; }
  bool IsDone() const { return isDone; }

  void Awake() override { isDone = true; }
  void Update() override;

 private:
  void onDone();

  float scaleX = 1, scaleY = 1;
  float currentScaleX = 1, currentScaleY = 1;
  float deltaScaleX = 0, deltaScaleY = 0;
  bool isDone = true;
  bool isDeactiveWhenDone = false;
  Vec3 tmpLocalScale;
};

}  // namespace umb
