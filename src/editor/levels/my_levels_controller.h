#pragma once
#include <map>
#include <string>
#include <vector>

#include "editor/levels/my_level_model.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace umb {

class MyLevelItemObject;

/// The own-level list ("EditLevelSelection"): create, list, open through the info window, rename and delete;
/// for levels that were shared, the state of the server's copy (checked, public, refused or hidden, and why).
class MyLevelsController : public Component {
 public:
  Transform* _contentView = nullptr;
  Ref<GameObject> _emptyLevelObject;
  std::vector<MyLevelModel> _levels;

  void OnButtonCreate();
  void OnButtonBackTouched();
  void OnClickViewLevelAtIndex(int index);
  void OnRemoveLevelAtIndex(int index);
  void LoadLevels();
  void SaveLevels() { MyLevelModel::SaveList(_levels); }
  void UpdateUi();
  /// Asks the server for the states of the player's shared levels (when signed in) and follows those still
  /// being checked.
  void RefreshOnlineStates();
  /// The row's line for a shared level: its state and reason, keyed by online id (kept from the last answer).
  struct OnlineState {
    std::string text;
    bool bad = false;
    bool checking = false;
  };
  std::map<std::string, OnlineState> _online;
  std::vector<MyLevelItemObject*> Rows() const;

  void Start() override;

 private:
  Routine FollowOnlineStates();
  bool _following = false;
};

}  // namespace umb
