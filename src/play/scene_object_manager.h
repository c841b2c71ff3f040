#pragma once
#include <vector>

#include "platform/engine/component.h"

namespace umb {

class IResetObject;

/// The reset registry of the play scene: every registered object is reset, in registration order, on respawn.
class SceneObjectManager : public Component {
 public:
  /// The scene's registry; one is created on first use when the scene has none.
  static SceneObjectManager* Instance();
  /// The registry when one exists (never creates one: used while objects are being torn down).
  static SceneObjectManager* Existing();

  void AddReset(IResetObject* obj);
  void RemoveReset(IResetObject* obj);
  void DoReset();
  const std::vector<IResetObject*>& resetList() const { return _resetList; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline SceneObjectManager* _instance = nullptr;
  std::vector<IResetObject*> _resetList;
};

}  // namespace umb
