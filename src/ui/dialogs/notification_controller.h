#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace umb {

class Text;

/// The toast: a short message that slides down from the top edge, stays two seconds and slides away, over
/// any scene and across scene changes. Runs in real time.
class NotificationController : public Component {
 public:
  static constexpr const char* kTemplatePath = "NotificationDialog";
  static constexpr int kSortOrder = 200;

  /// Creates the toast with its message (not shown yet: call DoShow); null when the template is missing.
  static NotificationController* ShowNotification(const std::string& text);
  void DoShow();

  Ref<GameObject> dialog;       ///< the panel
  Ref<GameObject> messageText;  ///< the text object

  static GameObject* BuildTemplate(Transform* parent);
  void OnDestroy() override;

 private:
  void DoHide();
  TweenPtr _slide;
  TweenPtr _fade;
};

}  // namespace umb
