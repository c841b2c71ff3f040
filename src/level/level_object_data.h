#pragma once
#include <memory>

#include "level/level_move_data.h"
#include "level/tile_item_data.h"
#include "platform/engine/ref.h"

namespace umb {

class ObjectBuilder;
class LevelMover;

/// The record of one placed object: cell, scale, size, rotation, flags and motion, and its document entry.
class LevelObjectData {
 public:
  Vec2i Tile;
  int TileId = 0;
  Vec2 Scale{1, 1};
  Vec2 Size{1, 1};
  int Rotation = 0;
  TileItemData Config;
  int Uid = 0;
  bool AutoRotation = false;
  bool CanMove = false;
  LevelMoveData Move;
  /// Where the object stands in the world (its cell centre unless it was moved); paths are relative to it.
  Vec3 WorldPosition;

  ObjectEntry ToEntry() const;
  OrderedJson GetJson() const;
  /// Applies an object entry and returns the world box the object, its path and its trigger area cover.
  /// An entry with values out of bounds changes nothing and gives an empty box.
  BoundsBox DoParse(const OrderedJson& json, Vec3 objectPos);
  BoundsBox Apply(const ObjectEntry& entry, Vec3 objectPos);
  /// Turns movement on or off; the first time on it gets a trigger area and, without a path, the default path.
  void SetCanMove(bool canMove);
  /// Spike traps and moving platforms always move.
  bool IsAlwaysMovable() const;

  // Scene side: the created object and the parts the builder adds to it.
  Ref<GameObject> Object;
  std::shared_ptr<ObjectBuilder> Builder;
  Ref<GameObject> MoveTriggerObject;
  /// Hands the object to the builder's touch step, then brings it up to date.
  void SetObject(GameObject* obj);
  /// Pushes scale, rotation, self rotation and motion to the scene object; nothing without one.
  void UpdateSceneObject();
  /// The object's mover, if it has one.
  LevelMover* Mover() const;
  /// Editor edits of the motion: each pushes the change to the mover.
  void SetMovePath(std::vector<MovePathEntry> path);
  void SetMoveTriggerType(MoveTrigger trigger);
  /// Puts a moving object back to its start.
  void ResetData();
  /// Spike traps show faded while they start past their first path element.
  void UpdateRendererOpacityByMoveIndex();
};

}  // namespace umb
