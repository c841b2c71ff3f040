#pragma once
#include "level/tile_item_data.h"
#include "platform/engine/component.h"

namespace umb {

/// Editor only: what the placeholder object of a selected wall cell stands for.
class TilemapStoreComp : public Component {
 public:
  TileItemData Config;
  bool FlipX = false;
  bool FlipY = false;
  int Rotation = 0;
  Vec2i TileCoord;
};

}  // namespace umb
