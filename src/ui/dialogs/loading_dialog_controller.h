#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace umb {

class Text;

/// The older self-contained waiting window placed in a template (no code creates it): a spinning icon and a
/// message whose dots step every second; closed only by doHideAndDestroySelf.
class LoadingDialogController : public Component {
 public:
  Ref<GameObject> dialog;
  Ref<GameObject> blackScreen;
  Transform* loadingIcon = nullptr;
  Text* messageText = nullptr;
  std::string _message;
  std::string _loadingDots;
  int _count = 0;
  bool _ignoreTimeScale = true;
  bool _isHiding = false;
  bool _isShowing = false;
  float _lastTimeScale = 1;

  static int LiveCount() { return s_live; }
  /// The message followed by the dots of the current frame count.
  std::string DisplayText() const;
  void doHideAndDestroySelf();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  TweenPtr _tween;
  static inline int s_live = 0;
};

}  // namespace umb
