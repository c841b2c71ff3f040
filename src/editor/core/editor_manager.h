#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/core/editor_region.h"
#include "level/level_document.h"
#include "level/level_extents.h"
#include "level/tile_item_data.h"
#include "level/tile_object_model.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class Connector;
struct EditorSnapshot;
class EditorObjectBuilder;
class LevelObjectData;
class MapDataLoader;
class ObjectSelectComp;
class ParticleSystem;
class PathLine;
class ScaleEditComp;
class TilemapStoreComp;
class TilemapTouchObject;

/// An editor-only picture added to placed objects of one kind (the light, which draws nothing of its own).
struct EditorObjectIcon {
  ObjectType _type = ObjectType::Light;
  std::string iconTemplate;
};

/// The level being edited: placed objects and decorations, the background, per-item counts, the cell index,
/// the connector lines and the unsaved flag. Draws and erases through the map loader, writes the stored text,
/// saves and loads it, keeps the undo history and the recovery copy of unsaved changes.
class EditorManager : public Component {
 public:
  static constexpr int MAP_VERSION = kMapVersion;
  static constexpr int kMapLimit = 16000;
  /// Seconds after the last change at which unsaved changes are copied beside the level's file.
  static constexpr float kAutosaveDelay = 3.0f;

  static EditorManager* Instance() { return s_instance; }

  // Scene parts, set by the scene.
  Ref<GameObject> _grid;
  ObjectSelectComp* _objectSelectComp = nullptr;
  ScaleEditComp* _objectScaleComp = nullptr;
  std::vector<EditorObjectIcon> _objectIcons;
  ParticleSystem* _holdingEffect = nullptr;
  /// Where the level template is built (the level is rebuilt there on every load).
  Transform* _levelParent = nullptr;
  Event<> _objectDataChange;
  bool Dirty = false;

  const TileObjectModel& Config() const;
  MapDataLoader* Loader() const { return _loader; }
  GameObject* LevelRoot() const { return _levelRoot; }
  bool ShowGrid() const;
  void SetShowGrid(bool show);
  const TileItemData& BackgroundData() const { return _backgroundData; }
  void SetBackgroundData(const TileItemData& data);
  const std::string& EditingLevelId() const { return _levelId; }

  // Editing.
  void Draw(Vec3 worldPos, const TileItemData& data, bool flipX, bool flipY, int rotation);
  void Erase(Vec3 worldPos);
  int GetObjectTileId(Vec3 worldPos) const;
  void AddEditorTileData(const std::shared_ptr<LevelObjectData>& obj);
  bool RemoveObject(const std::shared_ptr<LevelObjectData>& data);
  bool RemoveObjectAtCell(int cellId);
  bool IsExistObject(ObjectType type) const;
  int GetObjectCount(ObjectType type, int index) const;
  int GetMapArea() const;
  static int GetMapLimit() { return kMapLimit; }
  bool IsEmptyAtTileCoord(Vec2i cell) const;
  bool TranslateObject(const std::shared_ptr<LevelObjectData>& data, Vec2i direction);
  bool TranslateTilemap(TilemapStoreComp* comp, Vec2i direction);
  GameObject* CheckTouchTileMap(Vec3 worldPos);
  GameObject* TileProxy() const { return _tileCellFake; }
  void NotifyDataChanged() { _objectDataChange.Invoke(); }
  void UpdateConnector();
  const std::vector<Ref<Connector>>& Connectors() const { return _connectors; }

  // Regions and shapes: each is one change of the level, under the rules of single draws.
  /// What lies in the rectangle, relative to it; objects in placement order. The light stays with the level.
  EditorRegion CopyRegion(const CellRect& rect) const;
  /// Empties the rectangle of walls, objects and decorations; false when it held nothing.
  bool ClearRegion(const CellRect& rect);
  /// Places a region with its lower-left cell at `origin`: a wall replaces an object, an object replaces a wall or
  /// an object, a limited item pushes out its oldest, as single draws do; its empty cells keep what is there.
  /// Returns the rectangle it covers.
  CellRect PasteRegion(const EditorRegion& region, Vec2i origin);
  /// Moves the rectangle's contents by whole cells, keeping their placement order; returns where they now are.
  CellRect MoveRegion(const CellRect& rect, Vec2i offset);
  /// Mirrors or turns the rectangle's contents as a whole about its centre; returns the rectangle they now fill.
  CellRect TurnRegion(const CellRect& rect, RegionTurn::Kind kind);
  /// Draws an item into many cells (a line, a rectangle, a fill) as one change: in order, as single draws would.
  void DrawCells(const std::vector<Vec2i>& cells, const TileItemData& data, bool flipX, bool flipY, int rotation);
  /// Whether an object is registered at a cell (cheap).
  bool HasObjectAt(Vec2i cell) const;
  /// No wall and no object in the cell, read from the cell itself (far from the origin a cell's corner point
  /// can fall into its neighbour in single precision).
  bool IsCellEmpty(Vec2i cell) const;
  /// The object registered at a cell (decorations and the light take no cell), or none.
  std::shared_ptr<LevelObjectData> ObjectAtCell(Vec2i cell) const;
  /// The level's limits in cells: what is placed, with the play area's margins (2 cells beside, 5 above and below).
  CellRect LevelCellLimits() const;

  // Records.
  const std::vector<std::shared_ptr<LevelObjectData>>& Objects() const { return _objects; }
  const std::vector<std::shared_ptr<LevelObjectData>>& SubBgObjects() const { return _subBgObjects; }
  /// The record whose scene object is `obj`, or whose trigger area is `obj`.
  std::shared_ptr<LevelObjectData> FindRecord(const GameObject* obj) const;
  std::shared_ptr<LevelObjectData> FindRecordByTrigger(const GameObject* trigger) const;

  // Paths and previews.
  /// Redraws the path line of a movable object (creating it on first use); hides it when the object cannot move.
  void SetDirtyMoveLine(const std::shared_ptr<LevelObjectData>& data);
  PathLine* GetPathLine(const LevelObjectData* data) const;
  void StartMoveSimulation(const std::shared_ptr<LevelObjectData>& data);
  void StopMoveSimulation(const std::shared_ptr<LevelObjectData>& data);
  bool IsSimulating(const LevelObjectData* data) const;

  // Selection helpers.
  void SetSelectObject(GameObject* obj);
  void SetSelectVisible(bool visible);
  void SetScaleCompTarget(GameObject* target, std::function<void(float, float)> callback);
  void ShowHoldingEffect(Vec3 worldPos);
  void FinishHolding();

  // Document.
  /// The level as plain data (cheap): what the history and the recovery copy keep.
  std::shared_ptr<const EditorSnapshot> TakeSnapshot();
  OrderedJson GetMapJson();
  std::string GetEncodedMap();
  /// Writes the stored text to the edited level's file; the recovery copy goes.
  void Save();
  /// Builds a stored text into the editor afresh; false (an empty level) when it does not load.
  bool LoadMap(const std::string& str);
  /// Opens the level `levelId` from its file (an empty level when it has none) and continues its history.
  bool OpenLevel(const std::string& levelId);

  // Changes, history and recovery.
  /// Every change of the level, whatever made it: unsaved, no longer verified, a history step once the touch
  /// ends, and a recovery copy a few seconds later.
  void MarkChanged();
  bool Undo();
  bool Redo();
  /// Records a pending change now (before a save or a test play).
  void CommitHistory();
  /// Raised after undo, redo or a load rebuilt the level.
  Event<> _levelRebuilt;
  /// Raised after the level's file was written.
  Event<> _levelSaved;

  EditorManager();
  ~EditorManager() override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static inline EditorManager* s_instance = nullptr;
  void BuildLevelInstance();
  void ClearRecords();
  bool ApplyState(const EditorSnapshot* snapshot, const std::string* text);
  void LoadSnapshot(const EditorSnapshot& snapshot);
  void WriteRecovery();
  void RemoveAtIndex(std::size_t index);
  /// Frees an object's scene parts, count and cell; the caller takes it out of `_objects`.
  void DisposeRecord(const std::shared_ptr<LevelObjectData>& rec);
  void RemoveDecoration(std::size_t index);
  /// Links a record's scene parts to it and gives them the editor's look.
  void DressRecord(const std::shared_ptr<LevelObjectData>& obj);
  /// Enters a record of `_objects` into the cell index and the counts, with its icon and path line.
  void RegisterCell(const std::shared_ptr<LevelObjectData>& obj);
  /// An object made from a document entry at its cell, its trigger area kept where the entry has it.
  std::shared_ptr<LevelObjectData> CreateFromEntry(const TileItemData& item, const ObjectEntry& entry);
  /// Brings the live level to a document by changing only what differs; false when the level must be rebuilt.
  bool ApplyDocument(const MapDocument& doc);
  /// Creates and registers an object at a cell as a single draw would (the tile under it goes, limits hold).
  std::shared_ptr<LevelObjectData> PlaceObject(const TileItemData& item, const ObjectEntry* entry, bool flipX,
                                               bool flipY, int rotation, Vec2i cell);
  CellRect RelocateRegion(const CellRect& rect, RegionTurn turn, Vec2i to);
  /// A change made of many cells: the tilemap tells of it once, connectors wait for its end.
  void BeginBatch();
  void EndBatch();
  /// Ends such a change: one redraw, one connector pass, one history step, one click.
  void FinishBatch();
  void AddIcon(const std::shared_ptr<LevelObjectData>& obj);
  void InstallTouch(GameObject* obj, LevelObjectData* data, bool draggable);
  void InstallTriggerTouch(GameObject* trigger);
  void DressNew(GameObject* obj);
  void ReindexTilemap();
  static int CountKey(ObjectType type, int index) { return static_cast<int>(type) * 10000 + index; }

  std::shared_ptr<EditorObjectBuilder> _builder;
  MapDataLoader* _loader = nullptr;
  GameObject* _levelRoot = nullptr;
  Ref<TilemapTouchObject> _tilemapTouch;
  std::vector<Ref<Connector>> _connectors;
  bool _isHolding = false;
  Ref<GameObject> _tileCellFake;
  TileItemData _backgroundData;
  std::vector<std::shared_ptr<LevelObjectData>> _objects;
  std::vector<std::shared_ptr<LevelObjectData>> _subBgObjects;
  std::unordered_map<int, bool> _indexMap;
  std::unordered_map<int, int> _countMap;
  std::unordered_map<const LevelObjectData*, Ref<PathLine>> _pathLines;
  std::string _levelId;
  bool _commitPending = false;
  bool _tilesChanged = false;
  double _recoveryDueAt = -1;
  /// Raised by every save: a recovery copy written in the background for an older state is dropped.
  std::uint64_t _recoveryGeneration = 0;
  bool _rebuilding = false;
  /// Inside a change of many cells: connectors wait for its end.
  bool _batch = false;
};

}  // namespace umb
