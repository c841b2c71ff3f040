#pragma once
#include <memory>
#include <vector>

#include "editor/touch/editor_utils.h"
#include "editor/touch/touch_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class LevelObjectData;
class QuadTree;
class Tilemap;

/// Base of everything the editor's finger can pick: a touch layer and a bounding box kept in the quadtree.
class TouchObject : public Component {
 public:
  using Layer = TouchManager::Layer;

  bool UseSpriteSize() const { return _useSpriteSize; }
  void SetUseSpriteSize(bool v) { _useSpriteSize = v; }
  bool UseSnap = true;
  Layer GetLayer() const { return _layer; }
  /// Re-indexes the object under its new layer.
  void SetLayer(Layer layer);

  virtual bool OnTouchBegan(Vec3 worldPos);
  virtual bool OnTouchMoved(Vec3 worldPos, Vec3 delta);
  virtual void OnTouchEnded(Vec3 worldPos);
  virtual EditorRect GetBoundingBox();
  virtual bool IsContainPoint(Vec3 worldPos);

  void AddQuad(QuadTree* node);
  void RemoveQuad(QuadTree* node);
  const std::vector<Ref<QuadTree>>& QuadNodes() const { return _quadTreeList; }
  /// Takes the object out of every node and inserts it again from the root.
  void Reindex();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  bool _useSpriteSize = false;
  Layer _layer = Layer::Object;

 private:
  friend class QuadTree;
  void RemoveFromIndex();
  std::vector<Ref<QuadTree>> _quadTreeList;
  bool _insertQueued = false;
};

/// The level record of the object it sits on.
class TouchDataObject : public Component {
 public:
  std::shared_ptr<LevelObjectData> Data;
};

/// A touch object that follows the finger and reports where it went.
class DragObject : public TouchObject {
 public:
  Event<GameObject*, Vec2> _posEvent;
  Event<GameObject*, Vec2>& PositionEvent() { return _posEvent; }
  bool OnTouchBegan(Vec3) override { return true; }
  bool OnTouchMoved(Vec3 worldPos, Vec3 delta) override;
  void OnTouchEnded(Vec3 worldPos) override;
  /// Re-indexes after the position was set from outside (a typed position).
  void NotifyPositionChanged() { Reindex(); }
};

class TriggerTouchObject : public DragObject {
 public:
  TriggerTouchObject() { _layer = Layer::Trigger; }
};

/// One dot of a movement path; dot i stands on path element i.
class MoveDotObject : public DragObject {
 public:
  float _activeScale = 0.2f, _inactiveScale = 0.07f;
  int Index = 0;
  std::shared_ptr<LevelObjectData> Data;
  MoveDotObject() {
    _layer = Layer::MoveDot;
    _useSpriteSize = true;
  }
  void SetVisible(bool visible);
};

/// One of the scale box's four handles; never snapped.
class ScaleHandlerObject : public DragObject {
 public:
  enum class HandlerType { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  HandlerType _type = HandlerType::Left;
  Event<GameObject*, Vec2> _finishDragEvent;
  ScaleHandlerObject() { _layer = Layer::ScaleHandle; }
  void Start() override { UseSnap = false; }
  void OnTouchEnded(Vec3 worldPos) override;
};

/// The level's wall tilemap as one touchable object: a point is on it where a wall cell is.
class TilemapTouchObject : public TouchObject {
 public:
  Tilemap* _tilemap = nullptr;
  // The tilemap is the level's grid itself: snapping it would shift every cell by half a cell.
  TilemapTouchObject() {
    _layer = Layer::Tilemap;
    UseSnap = false;
  }
  EditorRect GetBoundingBox() override;
  bool IsContainPoint(Vec3 worldPos) override;
};

}  // namespace umb
