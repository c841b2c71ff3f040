#pragma once
#include "level/level_document.h"

namespace umb {

/// What the map builder makes of an item kind.
enum class ObjectBuildKind { NotPlaced, WallTile, CellObject, Decoration, Light, NotBuilt };

struct ObjectTypeInfo {
  ObjectType type;
  const char* name;
  ObjectBuildKind build;
  int wallTileId;      // tile id for walls, -1 otherwise
  bool alwaysMovable;  // moves whatever the document says
};

/// Table of every `ObjectType`, indexed by its value.
class ObjectTypeTable {
 public:
  static bool IsValid(int value) { return value >= 0 && value < kObjectTypeCount; }
  static const ObjectTypeInfo& Get(ObjectType type);
  /// Wall0/1/2 give tile ids 0/1/2; every other kind gives 999999 (not a tile).
  static int TileIdForType(ObjectType type);
  static ObjectType WallTypeForTileId(int tileId);
};

}  // namespace umb
