#pragma once
#include "platform/engine/component.h"

namespace umb {

class Image;
class Text;

/// A three-second countdown panel kept for templates; no flow opens it.
class ContinueDialog : public Component {
 public:
  float maxTime = 3;
  bool paused = false;
  float currentTime = 3;
  Text* timerText = nullptr;
  Image* timerProgress = nullptr;

  void DoHide();
  void Start() override;
  void Update() override;

 private:
  void Show();
};

}  // namespace umb
