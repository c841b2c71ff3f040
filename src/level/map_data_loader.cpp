/*
 * Turns a level document into scene content: wall tiles, cell objects, decorations, a light and a
 * background, with a record for each object placed. Text and JSON input are read in full into a
 * MapDocument before building starts, so a refused level leaves the scene as it was. Loading and
 * editing both create objects through AddCustomTileObject, while walls go straight to the tilemap.
 * Cell conversions take origin and cell size from the tilemap and use defaults without one. The
 * builder decides between editor hooks and play behaviour, so it has to be set before loading.
 */
#include "level/map_data_loader.h"

#include <cmath>

#include "level/level_digest.h"
#include "level/level_document_codec.h"
#include "level/level_item_look.h"
#include "level/level_object_links.h"
#include "level/object_builder.h"
#include "level/object_type_table.h"
#include "level/static_background.h"
#include "level/tile_map_text.h"
#include "level/tile_utils.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/log/debug.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

namespace {
// Searches from the children down, so a component on the parent itself is not found. A null parent
// gives an empty list.
template <typename T>
std::vector<T*> LinksUnder(Transform* parent) {
  std::vector<T*> out;
  if (!parent) return out;
  for (Transform* child : parent->children()) {
    auto found = child->gameObject()->GetComponentsInChildren<T>(true);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

// The start marker shows the player figure without letting it move.
void HoldFigureStill(GameObject* obj) {
  // Visits the whole object because the figure can sit on a child, as it does in the built-in
  // start template.
  for (Component* c : obj->GetComponentsInChildren<Component>(true)) {
    if (dynamic_cast<LevelPlayerFigure*>(c)) c->setEnabled(false);
    if (auto* body = dynamic_cast<Rigidbody2D*>(c)) body->setGravityScale(0);
  }
}
}  // namespace

// With no builder set, the loader behaves as in play.
bool MapDataLoader::IsEditor() const { return _builder && _builder->IsEditor(); }

void MapDataLoader::SetBackground(const std::string& sprite) {
  if (_background) _background->SetBackground(sprite);
}

bool MapDataLoader::IsValidMap(std::string_view data, std::string_view md5) { return LevelDigest::IsValid(data, md5); }

bool MapDataLoader::LoadMap(std::string_view encodedStr, std::string* error) {
  MapDocument doc;
  std::string why;
  // The reason is logged even when the caller passes no error pointer. LoadMapWithJson, in
  // contrast, reports to its caller alone.
  if (!LevelDocumentCodec::DecodeDocument(encodedStr, limits, doc, &why)) {
    Debug::Log("Level load refused: " + why);
    if (error) *error = why;
    return false;
  }
  LoadMapDocument(doc);
  return true;
}

bool MapDataLoader::LoadMapWithJson(const OrderedJson& js, std::string* error) {
  MapDocument doc;
  if (!ReadMapDocument(js, limits, doc, error)) return false;
  LoadMapDocument(doc);
  return true;
}

// Tiles come first, then objects, because each tile map sets the extents that the objects then
// widen. Earlier tiles and records are not cleared here, so a load adds to what the level already
// holds.
void MapDataLoader::LoadMapDocument(const MapDocument& doc) {
  Vec2 origin = GridOrigin();
  LevelExtents ext = Extents();
  for (const auto& t : doc.tilemaps) {
    // Each tile map replaces the extents so far. The tilemap's own bounds are merged in after the
    // objects, which brings back the cells of earlier maps.
    ext.Set(t.x0, t.x1, t.y0, t.y1);
    if (_tilemap)
      for (const auto& c : t.cells)  // tile id 65535 is no tile, whatever its other bits
        _tilemap->SetTile({c.x, c.y}, TileData::FromWord(c.word).IsEmpty() ? Tilemap::kEmpty : c.word);
    if (_tilemap) _tilemap->RefreshAllTiles();
    RefreshLight();
  }

  for (const auto& e : doc.objects) {
    // An entry with an unknown type or no catalogue item is skipped without failing the load, and
    // it does not widen the level.
    if (!ObjectTypeTable::IsValid(e.type)) continue;
    const TileItemData* item = FindItemDataWithType(static_cast<ObjectType>(e.type), e.index);
    if (!item) continue;
    ext.Include(e.tile);  // before the id test: a dropped entry still widens the level
    // The stored id must match the one computed from the tile. The 64-bit form is used because the
    // entry's id is 64 bits wide, so neither side is narrowed.
    if (e.tid != TileUtils::TileToId64(e.tile)) continue;
    Vec2 corner = GetWorldPositionFromTile(e.tile);
    // Just the signs of the scale count here: a scale of (-2, 1) starts the record at (-1, 1), and
    // Apply then receives the full entry.
    auto rec = AddCustomTileObject(*item, e.scale.x < 0, e.scale.y < 0, e.rot, e.tile, {corner.x, corner.y, 0});
    BoundsBox box = rec->Apply(e, {corner.x, corner.y, 0});
    rec->UpdateSceneObject();
    // One nonzero extent is enough, so a flat box still widens the level; an empty box adds
    // nothing.
    if (box.extents.x != 0 || box.extents.y != 0) ext.IncludeWorldBox(box, origin);
    if (IsEditor()) {
      if (onEditorObjectLoaded) onEditorObjectLoaded(rec);
      if (rec->Config.Type == ObjectType::SpikeTrap) rec->UpdateRendererOpacityByMoveIndex();
    } else if (rec->CanMove) {
      // In play, movable objects begin from their start state; the editor branch leaves their
      // movers alone.
      if (LevelMover* mover = rec->Mover()) mover->ResetToStart();
    }
    _loaded.push_back(rec);
  }

  if (_tilemap) {
    _tilemap->RefreshAllTiles();
    // The bounds are compressed before they are read, so that cleared cells at the edge do not
    // stretch the level.
    _tilemap->CompressBounds();
    ext.Include(
        CellRect{_tilemap->boundsMin().x, _tilemap->boundsMin().y, _tilemap->boundsMax().x, _tilemap->boundsMax().y});
  }
  SetExtents(ext);

  const TileItemData* bg = FindItemDataWithType(ObjectType::Background, doc.bg);
  // An unknown index falls back to background 0. If that is missing too, the current background
  // stays.
  if (!bg) bg = FindItemDataWithType(ObjectType::Background, 0);
  if (bg) {
    if (IsEditor()) {
      if (onEditorBackgroundLoaded) onEditorBackgroundLoaded(*bg);
    } else {
      SetBackground(bg->Sprite);
    }
  }

  for (const auto& d : doc.subBackgrounds) ApplyDecoration(d);

  if (doc.light) {
    if (const TileItemData* lightItem = FindItemDataWithType(ObjectType::Light, 0)) {
      Vec3 pos{doc.light->x, doc.light->y, 0};
      auto rec = AddCustomTileObject(*lightItem, false, false, 0, GetTileCoord(pos), pos);
      if (IsEditor() && onEditorObjectLoaded) onEditorObjectLoaded(rec);
      _loaded.push_back(rec);
    }
  }
  // Raised again once the light is in place, since the refreshes in the tile loop ran before this
  // document's light was created or moved.
  if (IsAlive(_lightObject)) RefreshLight();
}

// The tile computed from the position serves the record's tile and id. The decoration itself goes
// to the free position, not to the centre of that cell.
void MapDataLoader::ApplyDecoration(const DecorationEntry& d) {
  if (!ObjectTypeTable::IsValid(d.type)) return;
  const TileItemData* item = FindItemDataWithType(static_cast<ObjectType>(d.type), d.index);
  if (!item) return;
  Vec3 pos{d.pos.x, d.pos.y, 0};
  auto rec = AddCustomTileObject(*item, d.scale.x < 0, d.scale.y < 0, 0, GetTileCoord(pos), pos);
  // Replaces the unit scale made from the flips with the stored one, and the zero rotation with a
  // whole number cut toward zero: 45.9 becomes 45 and -45.9 becomes -45. Both are set before
  // UpdateSceneObject, so the scene object gets them.
  rec->Scale = d.scale;
  rec->Rotation = static_cast<int>(std::trunc(d.rot));
  rec->UpdateSceneObject();
  if (IsEditor() && onEditorObjectLoaded) onEditorObjectLoaded(rec);
  _loaded.push_back(rec);
}

// Returns a record in every case, even when no scene object was made because the template is
// empty, instantiation failed or the type has no branch here. The record is not added to the
// loaded list; the callers that load do that, and other callers keep it themselves.
std::shared_ptr<LevelObjectData> MapDataLoader::AddCustomTileObject(const TileItemData& objectData, bool flipX,
                                                                    bool flipY, int rotation, Vec2i tile,
                                                                    Vec3 worldPos) {
  auto rec = std::make_shared<LevelObjectData>();
  rec->Builder = _builder;
  rec->Tile = tile;
  rec->TileId = GetObjectTileId(tile);
  rec->Config = objectData;
  rec->Scale = {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f};
  rec->Rotation = rotation;
  rec->Size = {1, 1};
  rec->WorldPosition = GetWorldPos2(tile);

  // Depth is a separate argument because each object keeps the z its template gave it, while x and
  // y come from the requested position.
  auto cut = [](Vec3 p, float z) { return Vec3{TileUtils::CutToTenth(p.x), TileUtils::CutToTenth(p.y), z}; };
  switch (ObjectTypeTable::Get(objectData.Type).build) {
    case ObjectBuildKind::CellObject: {
      if (objectData.Template.empty()) break;
      GameObject* obj = Templates::Instantiate(objectData.Template, _objectTransform);
      if (!obj) break;
      // Cell objects sit at the centre of their cell, so worldPos has no effect on them.
      obj->transform()->setPosition(GetWorldPos2(tile));
      if (objectData.Type == ObjectType::Start) HoldFigureStill(obj);
      rec->SetObject(obj);
      break;
    }
    case ObjectBuildKind::Decoration: {
      GameObject* obj = Templates::Instantiate(objectData.Template, _subBackground);
      if (!obj) break;
      Vec3 p = cut(worldPos, obj->transform()->position().z);
      obj->transform()->setPosition(p);
      rec->WorldPosition = p;
      // The shared decoration template has a default look, so the item's sprite is set on each
      // instance.
      if (auto* look = obj->GetComponentInChildren<LevelItemLook>(true)) look->sprite = objectData.Sprite;
      rec->SetObject(obj);
      break;
    }
    case ObjectBuildKind::Light: {
      // The loader holds one light object at a time: placing a light again moves the living one,
      // and the old and new records then share it. A destroyed light is created anew.
      if (!IsAlive(_lightObject)) _lightObject = Templates::Instantiate(objectData.Template, _lightContainer);
      if (!_lightObject) break;
      Vec3 p = cut(worldPos, _lightObject->transform()->position().z);
      _lightObject->transform()->setPosition(p);
      rec->WorldPosition = p;
      rec->SetObject(_lightObject);
      break;
    }
    default:
      Debug::Log("Not implement of type: " + ObjectTypeName(objectData.Type));
      break;
  }
  return rec;
}

// Null means that the item was a wall and has no record, not that drawing failed. For other types
// the caller gets the new record and has to keep it.
std::shared_ptr<LevelObjectData> MapDataLoader::Draw(Vec3 worldPos, const TileItemData& data, bool flipX, bool flipY,
                                                     int rotation) {
  int tileId = ObjectTypeTable::TileIdForType(data.Type);
  Vec2i cell = GetTileCoord(worldPos);
  // A tile id below INVALID_TILE_ID marks a wall type, which lives in the tilemap as one word
  // holding id, flips and rotation.
  if (tileId < INVALID_TILE_ID) {
    if (_tilemap) {
      _tilemap->SetTile(cell, TileData::FromWall(tileId, flipX, flipY, rotation).ToWord());
      _tilemap->RefreshAllTiles();
    }
    RefreshLight();
    return nullptr;
  }
  return AddCustomTileObject(data, flipX, flipY, rotation, cell, worldPos);
}

// Clears the wall cell; an object standing on that cell stays.
void MapDataLoader::Erase(Vec3 worldPos) {
  if (!_tilemap) return;
  _tilemap->SetTile(GetTileCoord(worldPos), Tilemap::kEmpty);
  _tilemap->RefreshAllTiles();
  RefreshLight();
}

bool MapDataLoader::IsEmptyTile(Vec3 worldPos) const {
  // Tests the decoded id and not equality with kEmpty, because a word with other bits set can
  // still be an empty tile. Without a tilemap every cell counts as empty.
  return !_tilemap || TileData::FromWord(_tilemap->GetTile(GetTileCoord(worldPos))).IsEmpty();
}

bool MapDataLoader::IsEmptyTile(Vec2i tileCoord) const {
  Vec2 corner = GetWorldPositionFromTile(tileCoord);
  return IsEmptyTile(Vec3{corner.x, corner.y, 0});
}

TileData MapDataLoader::GetTileDataAt(Vec3 worldPos) const {
  return TileData::FromWord(_tilemap ? _tilemap->GetTile(GetTileCoord(worldPos)) : TileData::kEmptyWord);
}

const TileItemData* MapDataLoader::GetTileItemConfigByTileData(const TileData& tileData) const {
  // Looks up variant 0 of the wall type, whatever flips or rotation the tile has. The result can
  // be null, as with the other catalogue lookups.
  return FindItemDataWithType(ObjectTypeTable::WallTypeForTileId(tileData.tileId), 0);
}

// Read from the transform on each call, so a moved tilemap shifts all later conversions with it.
Vec2 MapDataLoader::GridOrigin() const { return _tilemap ? _tilemap->transform()->position().xy() : Vec2{}; }

Vec2i MapDataLoader::GetTileCoord(Vec3 worldPos) const {
  Vec2 cell = _tilemap ? _tilemap->cellSize() : Vec2{kCellSize, kCellSize};
  return TileUtils::WorldToCell(worldPos.xy(), GridOrigin(), cell);
}

int MapDataLoader::GetObjectTileId(Vec3 worldPos) const { return GetObjectTileId(GetTileCoord(worldPos)); }
int MapDataLoader::GetObjectTileId(Vec2i tile) { return TileUtils::TileToId(tile); }
Vec2i MapDataLoader::GetCoordFromTileId(int id) { return TileUtils::CoordFromTileId(id); }

Vec2 MapDataLoader::GetWorldPositionFromTile(Vec2i tile) const {
  Vec2 cell = _tilemap ? _tilemap->cellSize() : Vec2{kCellSize, kCellSize};
  return TileUtils::CellLowerLeft(tile, GridOrigin(), cell);
}

Vec3 MapDataLoader::GetWorldPos2(Vec2i tile) const {
  Vec2 cell = _tilemap ? _tilemap->cellSize() : Vec2{kCellSize, kCellSize};
  return TileUtils::CellCentre(tile, GridOrigin(), cell);
}

LevelExtents MapDataLoader::Extents() const {
  LevelExtents e;
  e.Set(_minTileX, _maxTileX, _minTileY, _maxTileY);
  return e;
}

void MapDataLoader::SetExtents(const LevelExtents& e) {
  _minTileX = e.minX;
  _maxTileX = e.maxX;
  _minTileY = e.minY;
  _maxTileY = e.maxY;
}

// Changes state as well as answering: the widened extents are stored. It starts from the stored
// ones and includes the tilemap's bounds, so drawing outward grows the limits while erasing does
// not shrink them.
BoundsBox MapDataLoader::GetLimitBounds() {
  LevelExtents e = Extents();
  if (_tilemap) {
    _tilemap->RefreshAllTiles();
    _tilemap->CompressBounds();
    e.Include(
        CellRect{_tilemap->boundsMin().x, _tilemap->boundsMin().y, _tilemap->boundsMax().x, _tilemap->boundsMax().y});
  }
  SetExtents(e);
  return e.LimitBounds();
}

int MapDataLoader::GetTilemapCount() const { return _tilemap ? _tilemap->tileCount() : 0; }

OrderedJson MapDataLoader::CreateTileMapJson() {
  TileMapEntry e;
  if (_tilemap) {
    // Has to precede the reads below: the encoded text covers this rectangle, and a reader needs
    // the same four numbers to put the cells back. Without a tilemap the entry keeps its defaults.
    _tilemap->CompressBounds();
    e.x0 = _tilemap->boundsMin().x;
    e.x1 = _tilemap->boundsMax().x;
    e.y0 = _tilemap->boundsMin().y;
    e.y1 = _tilemap->boundsMax().y;
    e.data = TileMapText::Encode(e.x0, e.x1, e.y0, e.y1, [&](int x, int y) { return _tilemap->GetTile({x, y}); });
  }
  return TileMapEntryToJson(e);
}

OrderedJson MapDataLoader::GetLightJson() const {
  // A missing or destroyed light gives an empty object, not null.
  if (!IsAlive(_lightObject)) return OrderedJson::object();
  return LightToJson(_lightObject->transform()->position().xy());
}

std::vector<LevelKeyLink*> MapDataLoader::GetAllKeyObjects() const {
  return LinksUnder<LevelKeyLink>(_objectTransform);
}
std::vector<LevelDoorLink*> MapDataLoader::GetAllDoorObjects() const {
  return LinksUnder<LevelDoorLink>(_objectTransform);
}
std::vector<LevelTeleportLink*> MapDataLoader::GetAllTeleports() const {
  return LinksUnder<LevelTeleportLink>(_objectTransform);
}

void MapDataLoader::RefreshLightIfNeeded() {
  // The flag folds repeated requests into one: ten calls in a frame queue a single callback.
  if (_refreshQueued) return;
  _refreshQueued = true;
  // The callback holds a Ref instead of a bare pointer, because the loader can be destroyed before
  // the frame ends; it then does nothing.
  Engine::Instance().RunAtEndOfFrame([self = Ref(this)] {
    MapDataLoader* loader = self.Get();
    if (!loader) return;
    // Cleared before the refresh, so a listener that asks again during it queues a new callback.
    loader->_refreshQueued = false;
    if (loader->_tilemap) loader->_tilemap->RefreshAllTiles();
    loader->RefreshLight();
  });
}

void MapDataLoader::RefreshLight() { _lightRefreshed.Invoke(); }

}  // namespace umb
