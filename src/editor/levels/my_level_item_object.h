#pragma once
#include <optional>
#include <string>

#include "editor/levels/my_level_model.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class Text;

/// One row of the own-level list: name, dates, the verified mark, the state of its shared copy on the server and
/// the view button.
class MyLevelItemObject : public Component {
 public:
  Text* _levelName = nullptr;
  Text* _timeText = nullptr;
  Text* _onlineText = nullptr;
  GameObject* _verifyObject = nullptr;
  GameObject* _noVerifyObject = nullptr;
  Event<int> _viewEvent;

  static MyLevelItemObject* Build(Transform* parent);
  void SetData(const MyLevelModel& model, int index);
  /// The line under the dates ("" for none); `bad` shows it as a refusal.
  void SetOnlineState(const std::string& text, bool bad);
  void OnButtonViewTouched();
  int Index() const { return _index; }

 private:
  void UpdateUi();
  std::optional<MyLevelModel> _model;
  int _index = -1;
};

}  // namespace umb
