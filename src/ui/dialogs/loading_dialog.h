#pragma once
#include <string>

#include "ui/dialogs/dialog.h"

namespace umb {

class AnimatedDotText;

/// The waiting window: a spinning ring and a message with cycling dots. The back key cannot close it.
class LoadingDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/LoadingDialog";

  /// Created, its message set, shown; null when the template is missing.
  static LoadingDialog* ShowDialog(const std::string& message);
  const std::string& Message() const;
  void SetMessage(const std::string& message);

  AnimatedDotText* _messageText = nullptr;
  Transform* _iconTransform = nullptr;

  static GameObject* BuildTemplate(Transform* parent);
};

}  // namespace umb
