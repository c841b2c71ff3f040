#pragma once
#include <string>

#include "level/level_document.h"

namespace umb {

/// One palette item. (Type, Index) identifies it in level documents, so an index never changes once used.
struct TileItemData {
  ObjectType Type = ObjectType::Background;
  int Index = 0;
  /// Name of the item's look; looks are drawn in code by the render side.
  std::string Sprite;
  /// Resource path of the object template; empty for tiles, backgrounds and items without one.
  std::string Template;
  bool FlipX = true;
  bool FlipY = true;
  bool Rotate = true;
  /// Placed objects of this item at most; 0 or less means no limit.
  int LimitCount = -1;
  bool Scalable = false;
  bool SelfRotation = false;
  bool Movable = false;

  bool operator==(const TileItemData&) const = default;
};

}  // namespace umb
