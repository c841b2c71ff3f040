#pragma once
#include <functional>
#include <vector>

#include "editor/levels/my_level_model.h"
#include "platform/engine/component.h"

namespace umb {

class MyLevelItemObject;

/// The own-level list ("EditLevelSelection"): create, list, open through the info window, rename and delete.
class MyLevelsController : public Component {
 public:
  using ShareFn = std::function<void(MyLevelsController* list, int index)>;

  Transform* _contentView = nullptr;
  Ref<GameObject> _emptyLevelObject;
  std::vector<MyLevelModel> _levels;

  /// Sharing is the online side's; the info window offers it only once it is connected.
  static void ConnectShare(ShareFn share);

  void OnButtonCreate();
  void OnButtonBackTouched();
  void OnClickViewLevelAtIndex(int index);
  void OnRemoveLevelAtIndex(int index);
  void LoadLevels();
  void SaveLevels() { MyLevelModel::SaveList(_levels); }
  void UpdateUi();
  std::vector<MyLevelItemObject*> Rows() const;

  void Start() override;
};

}  // namespace umb
