#pragma once
#include <array>

#include "editor/panels/base_object_property.h"

namespace umb {

class TileButton;
class TilemapStoreComp;

/// Moves by a cell, flips and quarter turns of a selected level object or wall tile.
class ToolProperty : public BaseObjectProperty {
 public:
  std::array<TileButton*, 8> _buttons{};
  static ToolProperty* Build(Transform* column);
  void OnNotifyTileChanged();
  void Reset() override;

 protected:
  void Initialization() override;

 private:
  void Bind();
  std::shared_ptr<LevelObjectData> _objectData;
  TilemapStoreComp* _storeData = nullptr;
};

}  // namespace umb
