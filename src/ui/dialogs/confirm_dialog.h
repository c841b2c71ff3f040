#pragma once
#include <functional>
#include <string>

#include "platform/engine/math_types.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Text;

/// The general question and notice window: a message with Yes and No, or with OK alone, and an optional
/// close button. The result arrives through the result callback when the close animation has ended.
class ConfirmDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/ConfirmDialog";

  enum class DialogType { Confirm = 0, Notice = 1 };
  enum class ButtonColor { RED = 0, GREEN = 1, YELLOW = 2 };
  /// RED (255, 141, 141), GREEN (141, 255, 160), YELLOW (255, 255, 160); any other value gives white.
  static Rgba ColorOf(ButtonColor color);

  using ResultCallback = std::function<void(bool)>;

  /// Created and stacked, not shown; null when the template is missing.
  static ConfirmDialog* Create();
  /// Shown with OK only.
  static ConfirmDialog* ShowNotice(const std::string& message);
  /// Shown with Yes and No.
  static ConfirmDialog* ShowConfirm(const std::string& message);

  const std::string& Message() const;
  void SetMessage(const std::string& message);
  DialogType Type() const { return _dialogType; }
  void SetType(DialogType type);

  ConfirmDialog* SetResultCallback(ResultCallback callback);
  void SetLeftButtonText(const std::string& text);
  void SetRightButtonText(const std::string& text);
  void SetMessageFontSize(float size);
  void SetButtonCloseEnabled(bool val);
  void SetLeftButtonColor(ButtonColor color);
  void SetRightButtonColor(ButtonColor color);
  void SetCenterButtonColor(ButtonColor color);

  void OnButtonYesTouched();
  void OnButtonNoTouched();
  void OnButtonOKTouched();
  void OnButtonCloseTouched();

  // Parts of the template.
  Text* _messageText = nullptr;
  GameObject* _buttonYes = nullptr;
  GameObject* _buttonNo = nullptr;
  GameObject* _buttonOK = nullptr;
  GameObject* _buttonClose = nullptr;
  bool _btnCloseVisible = false;

  void Start() override;

  /// Builds the template's objects (registered under kTemplatePath).
  static GameObject* BuildTemplate(Transform* parent);

 private:
  void Answer(bool result);
  void ApplyType();
  static void SetButtonText(GameObject* button, const std::string& text);
  static void SetButtonColor(GameObject* button, ButtonColor color);

  DialogType _dialogType = DialogType::Notice;
  ResultCallback _callback;
};

}  // namespace umb
