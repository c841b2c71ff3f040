#pragma once
#include "ui/dialogs/dialog.h"

namespace umb {

class Switch;
class Text;

/// The editor's settings window: grid view, the object count, save, save and play, and exit with the save
/// question when there are unsaved changes.
class EditorOptionDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/EditorOptionDialog";
  Switch* _showGridToggle = nullptr;
  Text* _mapObjectText = nullptr;

  static EditorOptionDialog* ShowDialog();
  static GameObject* BuildTemplate(Transform* parent);

  void OnToggleShowGridChanged(bool val);
  void OnButtonResumeTouched();
  void OnButtonSaveTouched();
  void OnButtonSaveAndPlayTouched();
  void OnButtonExitTouched();
  void Start() override;

 private:
  void Exit();
};

}  // namespace umb
