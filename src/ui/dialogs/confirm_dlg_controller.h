#pragma once
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/tween/tween.h"

namespace umb {

class Text;

/// The older self-contained question window placed in a template (no code creates it): shows itself when it
/// starts, answers through `_callback`, and destroys its whole object tree when closed.
class ConfirmDlgController : public Component {
 public:
  enum class DialogType { Confirm = 0, Notice = 1 };

  Ref<GameObject> dialog;
  Ref<GameObject> blackScreen;
  Text* messageText = nullptr;
  std::string _message;
  bool _ignoreTimeScale = false;
  bool _closeButtonEnabled = false;
  Ref<GameObject> buttonYes;
  Ref<GameObject> buttonNo;
  Ref<GameObject> buttonOK;
  Ref<GameObject> buttonClose;
  DialogType _dialogType = DialogType::Notice;
  std::function<void(bool)> _callback;
  float lastTimeScale = 1;

  /// The live controllers (the pause menu's back key stands back while one exists).
  static int LiveCount() { return s_live; }

  void SetLeftButtonText(const std::string& text);
  void SetRightButtonText(const std::string& text);
  void SetMessageFontSize(float size);
  /// Colours as fractions: 0 red (1, 0.5529412, 0.5529412), 1 green (0.5529412, 1, 0.627451), 2 yellow (1, 1, 0.627451).
  void SetLeftButtonColor(int color);
  void SetRightButtonColor(int color);
  void SetCenterButtonColor(int color);
  static Rgba ColorOf(int color);

  void OnButtonYesTouched();
  void OnButtonNoTouched();
  void OnButtonOKTouched();
  void OnButtonCloseTouched();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Close(int result);  // -1 no result
  TweenPtr _tween;
  bool _closing = false;
  static inline int s_live = 0;
};

}  // namespace umb
