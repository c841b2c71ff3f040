#pragma once
#include <vector>

#include "level/tile_item_data.h"

namespace umb {

/// The item catalogue: six lists in palette tab order.
class TileObjectModel {
 public:
  std::vector<TileItemData> _backgrounds;
  std::vector<TileItemData> _subBackgrounds;
  std::vector<TileItemData> _wallTiles;
  std::vector<TileItemData> _checkpointTiles;
  std::vector<TileItemData> _enemyTiles;
  std::vector<TileItemData> _objectTiles;

  const std::vector<TileItemData>& Backgrounds() const { return _backgrounds; }
  const std::vector<TileItemData>& SubBackgrounds() const { return _subBackgrounds; }
  const std::vector<TileItemData>& WallTiles() const { return _wallTiles; }
  const std::vector<TileItemData>& CheckpointTiles() const { return _checkpointTiles; }
  const std::vector<TileItemData>& EnemyTiles() const { return _enemyTiles; }
  const std::vector<TileItemData>& ObjectTiles() const { return _objectTiles; }

  /// First item with that kind and index, searching backgrounds, objects, walls, decorations, checkpoints,
  /// enemies in that order; null when there is none.
  const TileItemData* FindItemDataWithType(ObjectType type, int index) const;
  /// Numbers backgrounds, walls, objects and decorations (taken as one list in that order) per kind from 0.
  bool AutoFillIndex();

  /// The game's catalogue: every buildable kind, with its look and template.
  static const TileObjectModel& Default();
  static TileObjectModel CreateDefault();
};

}  // namespace umb
