#pragma once
#include <cstddef>
#include <unordered_map>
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
  /// The registered objects in registration order.
  const std::vector<IResetObject*>& resetList() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline SceneObjectManager* _instance = nullptr;
  // Registration order with holes where objects left (closed when read or when many), and each object's place,
  // so that registering and leaving cost the same in a level of any size.
  mutable std::vector<IResetObject*> _resetList;
  mutable std::unordered_map<IResetObject*, std::size_t> _slots;
  mutable std::size_t _holes = 0;
  void Compact() const;
};

}  // namespace umb
