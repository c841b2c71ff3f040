#pragma once
#include <memory>

#include "level/tile_item_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class LevelObjectData;
class TilemapStoreComp;

/// One of the tool panel's buttons: moves the selected object or tile by a cell, flips it or turns it.
class TileButton : public Component {
 public:
  enum class FuncType { Left = 0, Right = 1, Up = 2, Down = 3, FlipX = 4, FlipY = 5, RotateRight = 6, RotateLeft = 7 };
  FuncType _type = FuncType::Left;
  Event<> _dataChangeEvent;

  /// Binds to a level object (its item decides the flips and turns) or to the tile proxy; recomputes availability.
  void SetConfig(const std::shared_ptr<LevelObjectData>& data);
  void SetConfig(TilemapStoreComp* store);
  void Clear();
  bool Available() const { return _available; }
  void OnPressed();

 private:
  void UpdateAvailability();
  std::shared_ptr<LevelObjectData> _data;
  TilemapStoreComp* _storeComp = nullptr;
  TileItemData _config;
  bool _hasConfig = false;
  bool _available = false;
};

}  // namespace umb
