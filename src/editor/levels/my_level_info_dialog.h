#pragma once
#include <functional>
#include <optional>

#include "editor/levels/my_level_model.h"
#include "platform/engine/ref.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Text;
class TextField;

/// The window of one own level: its name (editable until it is shared), verified mark, id and dates, and edit,
/// share, delete and rename.
class MyLevelInfoDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/MyLevelInfoDialog";
  GameObject* _changeNameBtn = nullptr;
  TextField* _levelNameField = nullptr;
  GameObject* _verifyObject = nullptr;
  GameObject* _noVerifyObject = nullptr;
  Text* _onlineIdText = nullptr;
  Text* _dateText = nullptr;
  /// Sharing belongs to the online side; the button is offered only once a share action is connected.
  Ref<GameObject> _shareBtn;

  static MyLevelInfoDialog* ShowDialog();
  static GameObject* BuildTemplate(Transform* parent);

  void SetData(const MyLevelModel& data);
  const std::optional<MyLevelModel>& GetData() const { return _model; }
  void OnDeleteCallback(std::function<void()> cb) { _deleteCallback = std::move(cb); }
  void OnShareCallback(std::function<void()> cb);
  void OnRenameCallback(std::function<void()> cb) { _renameCallback = std::move(cb); }

  void OnButtonEditTouched();
  void OnButtonShareTouched();
  void OnButtonDeleteTouched();
  void OnButtonRenameTouched();
  void OnButtonCloseTouched();
  void OnEnterNameFinished(const std::string& text);

 private:
  std::function<void()> _deleteCallback, _shareCallback, _renameCallback;
  std::optional<MyLevelModel> _model;
};

}  // namespace umb
