#pragma once
#include <memory>
#include <string>

#include "ui/dialogs/dialog.h"

namespace umb {

class Button;
class DialogManager;
class TextField;

/// Free feedback from level-editor users, stored as {"msg": text} under "editor_feedbacks".
class EditorFeedbackDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/EditorFeedbackDialog";
  static constexpr const char* kRootNode = "editor_feedbacks";

  /// Created through `manager`, shown; null when the template is missing.
  static EditorFeedbackDialog* Show(DialogManager& manager);
  using Dialog::Show;

  void OnTextChanged(const std::string& text);
  void OnButtonSubmitTouched();
  void OnButtonCloseTouched();

  // Parts of the template.
  Button* _btnSubmit = nullptr;
  TextField* _inputFeedback = nullptr;

  void Start() override;
  static GameObject* BuildTemplate(Transform* parent);

 private:
  bool _sending = false;
};

}  // namespace umb
