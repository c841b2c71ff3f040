#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_document.h"
#include "level/level_extents.h"
#include "level/level_object_data.h"
#include "level/tile_data.h"
#include "level/tile_object_model.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class Tilemap;
class StaticBackground;
class ObjectBuilder;
class LevelKeyLink;
class LevelDoorLink;
class LevelTeleportLink;

/// Builds a level document into the level template (tilemap, background, decorations, light, objects) and keeps
/// the cell arithmetic of the level grid. Lives on the root of "Levels/World1/EditLevel".
class MapDataLoader : public Component {
 public:
  static constexpr int INVALID_TILE_ID = 999999;
  static constexpr int MAP_VERSION = kMapVersion;

  // Scene parts, set by the level template.
  TileObjectModel _config = TileObjectModel::Default();
  Tilemap* _tilemap = nullptr;
  Transform* _objectTransform = nullptr;
  StaticBackground* _background = nullptr;
  Transform* _subBackground = nullptr;
  Transform* _lightContainer = nullptr;
  Ref<GameObject> _lightObject;
  int _minTileX = 0, _minTileY = 0, _maxTileX = 0, _maxTileY = 0;
  LevelLimits limits;

  const TileObjectModel& Config() const { return _config; }
  void SetBuilder(std::shared_ptr<ObjectBuilder> builder) { _builder = std::move(builder); }
  const std::shared_ptr<ObjectBuilder>& builder() const { return _builder; }
  void SetBackground(const std::string& sprite);

  // Reading and writing documents.
  /// Builds a stored level text; false (and nothing built) when it is empty, damaged, unsigned or out of bounds.
  bool LoadMap(std::string_view encodedStr, std::string* error = nullptr);
  /// Builds a map object; false (and nothing built) when a value is out of bounds.
  bool LoadMapWithJson(const OrderedJson& js, std::string* error = nullptr);
  void LoadMapDocument(const MapDocument& doc);
  OrderedJson CreateTileMapJson();
  OrderedJson GetLightJson() const;
  static bool IsValidMap(std::string_view data, std::string_view md5);

  // Editing.
  std::shared_ptr<LevelObjectData> Draw(Vec3 worldPos, const TileItemData& data, bool flipX, bool flipY, int rotation);
  std::shared_ptr<LevelObjectData> AddCustomTileObject(const TileItemData& objectData, bool flipX, bool flipY,
                                                       int rotation, Vec2i tile, Vec3 worldPos);
  void Erase(Vec3 worldPos);
  bool IsEmptyTile(Vec3 worldPos) const;
  bool IsEmptyTile(Vec2i tileCoord) const;
  TileData GetTileDataAt(Vec3 worldPos) const;
  const TileItemData* GetTileItemConfigByTileData(const TileData& tileData) const;
  const TileItemData* FindItemDataWithType(ObjectType type, int index) const {
    return _config.FindItemDataWithType(type, index);
  }

  // Grid arithmetic.
  Vec2 GridOrigin() const;
  Vec2i GetTileCoord(Vec3 worldPos) const;
  int GetObjectTileId(Vec3 worldPos) const;
  static int GetObjectTileId(Vec2i tile);
  static Vec2i GetCoordFromTileId(int id);
  Vec2 GetWorldPositionFromTile(Vec2i tile) const;
  Vec3 GetWorldPos2(Vec2i tile) const;
  BoundsBox GetLimitBounds();
  int GetTilemapCount() const;

  // Linked objects under the objects parent, in creation order.
  std::vector<LevelKeyLink*> GetAllKeyObjects() const;
  std::vector<LevelDoorLink*> GetAllDoorObjects() const;
  std::vector<LevelTeleportLink*> GetAllTeleports() const;

  /// After this frame is drawn: redraw the tilemap and refresh the light, once however often it was asked.
  void RefreshLightIfNeeded();
  /// Redraws the light now (the lighting side listens to LightRefreshed).
  void RefreshLight();
  Event<>& LightRefreshed() { return _lightRefreshed; }

  /// Records made while loading, in document order (the loaded world keeps them).
  const std::vector<std::shared_ptr<LevelObjectData>>& LoadedObjects() const { return _loaded; }
  /// Editor hooks: a loaded record to register, and the background choice.
  std::function<void(const std::shared_ptr<LevelObjectData>&)> onEditorObjectLoaded;
  std::function<void(const TileItemData&)> onEditorBackgroundLoaded;

 private:
  LevelExtents Extents() const;
  void SetExtents(const LevelExtents& e);
  void ApplyDecoration(const DecorationEntry& entry);
  bool IsEditor() const;

  std::shared_ptr<ObjectBuilder> _builder;
  std::vector<std::shared_ptr<LevelObjectData>> _loaded;
  bool _refreshQueued = false;
  Event<> _lightRefreshed;
};

}  // namespace umb
