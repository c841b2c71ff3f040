// The edited level's changes of many cells at once: regions (copy, clear, paste, move, mirror, turn) and shapes.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "editor/core/editor_manager.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "level/map_data_loader.h"
#include "level/object_type_table.h"
#include "level/tile_data.h"
#include "level/tile_utils.h"
#include "platform/engine/game_object.h"
#include "platform/tilemap/tilemap.h"
#include "ui/audio/audio_manager.h"

namespace umb {

namespace {
// Changes many cells of the level as one step. An operation checks its input, opens a batch, edits
// the level and ends in FinishBatch, which refreshes and marks the change once rather than for
// each cell. Walls live in the tilemap, objects in _objects with _indexMap as the lookup by cell,
// and decorations in _subBgObjects, placed by world position. A wall and an object do not share a
// cell, so writing one clears the other. Copied regions hold positions relative to their lowest
// corner, while moving and turning keep the live records and change them.
bool Inside(const CellRect& r, Vec2i c) { return c.x >= r.minX && c.x <= r.maxX && c.y >= r.minY && c.y <= r.maxY; }
// Items of these types do not claim a cell: placing one leaves the wall under it, and PasteRegion
// does not take them from the object list.
bool IsFree(ObjectType t) { return t == ObjectType::SubBackground || t == ObjectType::Light; }
// A decoration dragged by the finger keeps its old cell in its record: where it stands is what counts.
Vec2i CellOf(const MapDataLoader& loader, const LevelObjectData& d) {
  return loader.GetTileCoord(IsAlive(d.Object) ? d.Object->transform()->position() : d.WorldPosition);
}
}  // namespace

bool EditorManager::HasObjectAt(Vec2i cell) const { return _indexMap.count(MapDataLoader::GetObjectTileId(cell)) != 0; }

bool EditorManager::IsCellEmpty(Vec2i cell) const {
  // Without a tilemap the answer is false, so a missing level does not read as free space.
  if (!_loader || !_loader->_tilemap) return false;
  return TileData::FromWord(_loader->_tilemap->GetTile(cell)).IsEmpty() && !HasObjectAt(cell);
}

std::shared_ptr<LevelObjectData> EditorManager::ObjectAtCell(Vec2i cell) const {
  int id = MapDataLoader::GetObjectTileId(cell);
  // The index rejects vacant cells without a scan. The scan then runs from the end, so the latest
  // record wins if several carry the same id.
  if (!_indexMap.count(id)) return nullptr;
  for (std::size_t i = _objects.size(); i-- > 0;)
    if (_objects[i]->TileId == id) return _objects[i];
  return nullptr;
}

CellRect EditorManager::LevelCellLimits() const {
  CellRect r;
  auto include = [&](Vec2i c) {
    // The first cell replaces the empty rectangle outright; taking min and max with it would pull
    // its placeholder corners into the result.
    if (r.Empty()) {
      r = {c.x, c.y, c.x, c.y};
      return;
    }
    r = {std::min(r.minX, c.x), std::min(r.minY, c.y), std::max(r.maxX, c.x), std::max(r.maxY, c.y)};
  };
  if (_loader && _loader->_tilemap) {
    Tilemap* map = _loader->_tilemap;
    if (map->tileCount() > 0) {
      include(map->boundsMin());
      include(map->boundsMax());
    }
  }
  for (const auto& o : _objects) include(o->Tile);
  if (_loader)
    for (const auto& d : _subBgObjects) include(CellOf(*_loader, *d));
  // A level without contents counts as the single cell 0,0, which the margins below widen to -2..2
  // across and -5..5 up and down, if the coordinate limit allows.
  if (r.Empty()) r = {0, 0, 0, 0};
  const int edge = LevelLimits{}.maxTileCoord;
  return {std::max(-edge, r.minX - 2), std::max(-edge, r.minY - 5), std::min(edge, r.maxX + 2),
          std::min(edge, r.maxY + 5)};
}

// --- Shared steps -------------------------------------------------------------------------------------------

std::shared_ptr<LevelObjectData> EditorManager::CreateFromEntry(const TileItemData& item, const ObjectEntry& entry) {
  Vec2 corner = _loader->GetWorldPositionFromTile(entry.tile);
  std::shared_ptr<LevelObjectData> rec =
      _loader->AddCustomTileObject(item, entry.scale.x < 0, entry.scale.y < 0, entry.rot, entry.tile, {corner.x, corner.y, 0});
  // The new object starts from flips and rotation only; Apply then brings in the rest of the
  // entry, and UpdateSceneObject must come after all record changes to show them.
  rec->Apply(entry, {corner.x, corner.y, 0});
  // The trigger area keeps its place beside its object, whatever the trigger type.
  if (entry.move && entry.move->triggerInfo && rec->CanMove) {
    const auto& t = *entry.move->triggerInfo;
    rec->Move.HasTriggerArea = true;
    rec->Move.TriggerPosition = {t[0], t[1]};
    rec->Move.TriggerScale = {t[2], t[3]};
  }
  rec->UpdateSceneObject();
  if (rec->Config.Type == ObjectType::SpikeTrap) rec->UpdateRendererOpacityByMoveIndex();
  return rec;
}

std::shared_ptr<LevelObjectData> EditorManager::PlaceObject(const TileItemData& item, const ObjectEntry* entry,
                                                            bool flipX, bool flipY, int rotation, Vec2i cell) {
  std::shared_ptr<LevelObjectData> rec =
      entry ? CreateFromEntry(item, *entry)
            : _loader->AddCustomTileObject(item, flipX, flipY, rotation, cell, _loader->GetWorldPos2(cell));
  // An object takes the cell over from a wall.
  if (!IsFree(item.Type) && _loader->_tilemap) _loader->_tilemap->SetTile(cell, Tilemap::kEmpty);
  // Room is made before the new record is added. With a limit of 3 and 3 placed, the first match
  // in _objects goes, leaving 2, and the new one makes 3 again. A limit of 0 means no limit.
  while (item.LimitCount > 0 && GetObjectCount(item.Type, item.Index) >= item.LimitCount) {
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&](const auto& o) { return o->Config.Type == item.Type && o->Config.Index == item.Index; });
    // Ends the loop when the count includes something that _objects does not hold; otherwise it
    // would never finish.
    if (it == _objects.end()) break;
    RemoveAtIndex(static_cast<std::size_t>(it - _objects.begin()));
  }
  AddEditorTileData(rec);
  return rec;
}

void EditorManager::RemoveDecoration(std::size_t index) {
  // This reference points into _subBgObjects, so the erase has to stay the last step.
  const auto& rec = _subBgObjects[index];
  if (IsAlive(rec->Object)) {
    if (auto* t = rec->Object->GetComponent<TouchObject>()) t->setEnabled(false);
    Destroy(rec->Object);
  }
  _subBgObjects.erase(_subBgObjects.begin() + static_cast<std::ptrdiff_t>(index));
}

// Every BeginBatch needs an EndBatch, directly or through FinishBatch, on each way out. That is
// why the operations make their early returns before calling it.
void EditorManager::BeginBatch() {
  _batch = true;
  if (_loader && _loader->_tilemap) _loader->_tilemap->BeginChanges();
}

void EditorManager::EndBatch() {
  _batch = false;
  if (_loader && _loader->_tilemap) _loader->_tilemap->EndChanges();
}

void EditorManager::FinishBatch() {
  // The tilemap's change block is closed before the full refresh.
  EndBatch();
  if (_loader && _loader->_tilemap) _loader->_tilemap->RefreshAllTiles();
  if (_loader) _loader->RefreshLight();
  // The tilemap is not reindexed here; LateUpdate does it once no finger is down, just before the
  // history step is taken.
  _tilesChanged = true;
  UpdateConnector();
  MarkChanged();
  AudioManager::playSound(SoundType::CLICK);
}

// --- Regions ------------------------------------------------------------------------------------------------

EditorRegion EditorManager::CopyRegion(const CellRect& rect) const {
  EditorRegion r;
  if (rect.Empty() || !_loader) return r;
  // Both edges belong to the region: minX 3 and maxX 5 give a width of 3.
  r.width = rect.maxX - rect.minX + 1;
  r.height = rect.maxY - rect.minY + 1;
  Vec2i from{rect.minX, rect.minY};
  Vec2 corner = _loader->GetWorldPositionFromTile(from);
  // A turn of kind None serves as a plain shift, here from the region's corner to the origin.
  const RegionTurn none{RegionTurn::Kind::None, r.width, r.height};
  if (Tilemap* map = _loader->_tilemap)
    for (int y = rect.minY; y <= rect.maxY; ++y)
      for (int x = rect.minX; x <= rect.maxX; ++x)
        if (std::uint32_t w = map->GetTile({x, y}); w != Tilemap::kEmpty) r.cells.push_back({x - from.x, y - from.y, w});
  for (const auto& o : _objects) {
    if (!Inside(rect, o->Tile)) continue;
    ObjectEntry e = o->ToEntry();
    e.tile = {o->Tile.x - from.x, o->Tile.y - from.y};
    // The id is derived from the tile, so it must be made again whenever the tile changes.
    e.tid = TileUtils::TileToId64(e.tile);
    if (e.move && e.move->triggerInfo) {
      auto& t = *e.move->triggerInfo;
      // The trigger area is stored in world units and needs its own shift. Its size, in the last
      // two values, stays.
      Vec2 rel = none.MapWorld({t[0], t[1]}, corner, {0, 0});
      t[0] = rel.x;
      t[1] = rel.y;
    }
    r.objects.push_back(std::move(e));
  }
  for (const auto& d : _subBgObjects) {
    if (!Inside(rect, CellOf(*_loader, *d))) continue;
    DecorationEntry e;
    e.index = d->Config.Index;
    e.scale = d->Scale;
    Vec3 p = IsAlive(d->Object) ? d->Object->transform()->position() : d->WorldPosition;
    e.pos = none.MapWorld(p.xy(), corner, {0, 0});
    e.rot = static_cast<float>(d->Rotation);
    r.decorations.push_back(e);
  }
  return r;
}

bool EditorManager::ClearRegion(const CellRect& rect) {
  if (rect.Empty() || !_loader) return false;
  bool changed = false;
  BeginBatch();
  if (Tilemap* map = _loader->_tilemap)
    for (int y = rect.minY; y <= rect.maxY; ++y)
      for (int x = rect.minX; x <= rect.maxX; ++x)
        if (map->HasTile({x, y})) {
          map->SetTile({x, y}, Tilemap::kEmpty);
          changed = true;
        }
  std::size_t before = _objects.size();
  // Records are disposed while the list still holds them, then erased in one pass. The second pass
  // tests the same cells, so DisposeRecord must leave Tile alone.
  for (const auto& o : _objects)
    if (Inside(rect, o->Tile)) DisposeRecord(o);
  std::erase_if(_objects, [&](const auto& o) { return Inside(rect, o->Tile); });
  changed = changed || _objects.size() != before;
  // Runs backwards because RemoveDecoration erases the entry, which moves only those already
  // visited.
  for (std::size_t i = _subBgObjects.size(); i-- > 0;)
    if (Inside(rect, CellOf(*_loader, *_subBgObjects[i]))) {
      RemoveDecoration(i);
      changed = true;
    }
  // When nothing was there, the batch just closes: no change is marked, so no history step arises
  // from it.
  if (changed)
    FinishBatch();
  else
    EndBatch();
  return changed;
}

CellRect EditorManager::PasteRegion(const EditorRegion& region, Vec2i origin) {
  // The covered rectangle is returned even when nothing is pasted. Origin 4,2 with a region of 3
  // by 2 gives 4..6 by 2..3.
  CellRect out{origin.x, origin.y, origin.x + region.width - 1, origin.y + region.height - 1};
  if (!_loader || region.IsEmpty()) return out;
  BeginBatch();
  Tilemap* map = _loader->_tilemap;
  for (const TileCell& c : region.cells) {
    // Empty cells of the region do not erase what lies under them.
    if (TileData::FromWord(c.word).IsEmpty() || !map) continue;
    Vec2i cell{origin.x + c.x, origin.y + c.y};
    RemoveObjectAtCell(MapDataLoader::GetObjectTileId(cell));
    map->SetTile(cell, c.word);
  }
  Vec2 corner = _loader->GetWorldPositionFromTile(origin);
  const RegionTurn none{RegionTurn::Kind::None, region.width, region.height};
  for (const ObjectEntry& src : region.objects) {
    // Entries whose type or item is unknown here are skipped, and the rest is still pasted.
    if (!ObjectTypeTable::IsValid(src.type)) continue;
    const TileItemData* item = Config().FindItemDataWithType(static_cast<ObjectType>(src.type), src.index);
    if (!item || IsFree(item->Type)) continue;
    // Works on a copy, so the region stays relative and can be pasted again elsewhere.
    ObjectEntry e = src;
    e.tile = {origin.x + src.tile.x, origin.y + src.tile.y};
    e.tid = TileUtils::TileToId64(e.tile);
    if (e.move && e.move->triggerInfo) {
      auto& t = *e.move->triggerInfo;
      Vec2 abs = none.MapWorld({t[0], t[1]}, {0, 0}, corner);
      t[0] = abs.x;
      t[1] = abs.y;
    }
    // As an entry is given, PlaceObject reads flips and rotation from it and ignores these
    // arguments.
    PlaceObject(*item, &e, e.scale.x < 0, e.scale.y < 0, e.rot, e.tile);
  }
  for (const DecorationEntry& d : region.decorations) {
    if (!ObjectTypeTable::IsValid(d.type)) continue;
    const TileItemData* item = Config().FindItemDataWithType(static_cast<ObjectType>(d.type), d.index);
    if (!item || item->Type != ObjectType::SubBackground) continue;
    Vec2 at = none.MapWorld(d.pos, {0, 0}, corner);
    Vec3 pos{at.x, at.y, 0};
    auto rec = _loader->AddCustomTileObject(*item, d.scale.x < 0, d.scale.y < 0, 0, _loader->GetTileCoord(pos), pos);
    rec->Scale = d.scale;
    // The record holds whole degrees, cut toward zero: 90.7 becomes 90 and -90.7 becomes -90.
    rec->Rotation = static_cast<int>(std::trunc(d.rot));
    rec->UpdateSceneObject();
    AddEditorTileData(rec);
  }
  FinishBatch();
  return out;
}

CellRect EditorManager::MoveRegion(const CellRect& rect, Vec2i offset) {
  if (rect.Empty()) return rect;
  RegionTurn none{RegionTurn::Kind::None, rect.maxX - rect.minX + 1, rect.maxY - rect.minY + 1};
  return RelocateRegion(rect, none, {rect.minX + offset.x, rect.minY + offset.y});
}

CellRect EditorManager::TurnRegion(const CellRect& rect, RegionTurn::Kind kind) {
  if (rect.Empty()) return rect;
  RegionTurn turn{kind, rect.maxX - rect.minX + 1, rect.maxY - rect.minY + 1};
  // A quarter turn keeps the centre where it was (to the cell, rounding down).
  Vec2i to{rect.minX + (turn.width - turn.NewWidth()) / 2, rect.minY + (turn.height - turn.NewHeight()) / 2};
  // Integer division cuts toward zero, which lets a second quarter turn undo the shift of the
  // first. A region of 5 by 2 at 0,0 becomes 2 by 5 at (5-2)/2 = 1, (2-5)/2 = -1; turned again, it
  // shifts by -1 and 1, back to 0,0.
  return RelocateRegion(rect, turn, to);
}

CellRect EditorManager::RelocateRegion(const CellRect& rect, RegionTurn turn, Vec2i to) {
  CellRect out{to.x, to.y, to.x + turn.NewWidth() - 1, to.y + turn.NewHeight() - 1};
  if (!_loader || !_loader->_tilemap) return out;
  Tilemap* map = _loader->_tilemap;
  Vec2i from{rect.minX, rect.minY};
  Vec2 fromCorner = _loader->GetWorldPositionFromTile(from), toCorner = _loader->GetWorldPositionFromTile(to);
  // Maps a source cell to its destination: made relative to the old corner, turned, then placed at
  // the new one.
  auto target = [&](Vec2i abs) {
    Vec2i rel = turn.MapCell({abs.x - from.x, abs.y - from.y});
    return Vec2i{to.x + rel.x, to.y + rel.y};
  };

  // Everything inside is collected before the first change, since the steps below alter both the
  // tilemap and the object list.
  std::vector<TileCell> walls;
  for (int y = rect.minY; y <= rect.maxY; ++y)
    for (int x = rect.minX; x <= rect.maxX; ++x)
      if (std::uint32_t w = map->GetTile({x, y}); w != Tilemap::kEmpty) walls.push_back({x, y, w});
  std::vector<std::shared_ptr<LevelObjectData>> moving, decorations;
  for (const auto& o : _objects)
    if (Inside(rect, o->Tile)) moving.push_back(o);
  for (const auto& d : _subBgObjects)
    if (Inside(rect, CellOf(*_loader, *d))) decorations.push_back(d);
  // A move to the same place, or of nothing, returns before the batch opens and so leaves no
  // history step.
  bool still = turn.kind == RegionTurn::Kind::None && to.x == from.x && to.y == from.y;
  if (still || (walls.empty() && moving.empty() && decorations.empty())) return out;

  BeginBatch();
  // Lift everything first, so that the contents may land on their own old cells.
  for (const TileCell& w : walls) map->SetTile({w.x, w.y}, Tilemap::kEmpty);
  // Moving objects leave the index before the targets are cleared. With objects at x 3 and 4
  // moving one cell right, clearing cell 4 for the first would otherwise find the second.
  for (const auto& o : moving) _indexMap.erase(o->TileId);
  // What stays behind under the new places goes, as a single draw would replace it.
  for (const TileCell& w : walls) RemoveObjectAtCell(MapDataLoader::GetObjectTileId(target({w.x, w.y})));
  for (const auto& o : moving) RemoveObjectAtCell(MapDataLoader::GetObjectTileId(target(o->Tile)));

  for (const TileCell& w : walls) map->SetTile(target({w.x, w.y}), turn.MapWord(w.word));
  for (const auto& o : moving) {
    if (IsSimulating(o.get())) StopMoveSimulation(o);
    Vec2i cell = target(o->Tile);
    // Clears a wall that stays behind under the new place; the moved walls are already set by now.
    map->SetTile(cell, Tilemap::kEmpty);
    o->Tile = cell;
    // Tile, TileId and _indexMap have to change together, as ObjectAtCell asks the index first and
    // then compares ids.
    o->TileId = MapDataLoader::GetObjectTileId(cell);
    _indexMap[o->TileId] = true;
    o->WorldPosition = _loader->GetWorldPos2(cell);
    turn.MapOrientation(o->Config, o->Scale, o->Rotation);
    for (MovePathEntry& p : o->Move.PathElements) {
      // Path positions are mapped as vectors, without the corners: they turn with the region but
      // do not take on its shift.
      Vec2 v = turn.MapVector(p.Position.xy());
      p.Position = {v.x, v.y, p.Position.z};
    }
    if (o->Move.HasTriggerArea) {
      // The trigger position is a world position, so it is both turned and shifted. When the turn
      // swaps the sides, an area of 4 by 1 becomes 1 by 4.
      o->Move.TriggerPosition = turn.MapWorld(o->Move.TriggerPosition, fromCorner, toCorner);
      if (turn.Swaps()) std::swap(o->Move.TriggerScale.x, o->Move.TriggerScale.y);
    }
    if (IsAlive(o->Object)) {
      o->Object->transform()->setPosition({o->WorldPosition.x, o->WorldPosition.y, 0});
      o->UpdateSceneObject();
      // Done after the position is set, so that touches find the object at its new place.
      if (auto* t = o->Object->GetComponent<TouchObject>()) t->Reindex();
    }
    if (IsAlive(o->MoveTriggerObject))
      if (auto* t = o->MoveTriggerObject->GetComponent<TouchObject>()) t->Reindex();
    if (o->CanMove) SetDirtyMoveLine(o);
  }
  for (const auto& d : decorations) {
    if (!IsAlive(d->Object)) continue;
    // Decorations are mapped by world position and not by cell, which keeps their offset within
    // the cell. The object keeps its own z, while the record stores 0.
    Vec3 p = d->Object->transform()->position();
    Vec2 q = turn.MapWorld(p.xy(), fromCorner, toCorner);
    d->Object->transform()->setPosition({q.x, q.y, p.z});
    d->WorldPosition = {q.x, q.y, 0};
    // Derived from the new position, so the record's cell catches up even if a drag had left it
    // behind.
    d->Tile = _loader->GetTileCoord(d->WorldPosition);
    turn.MapOrientation(d->Config, d->Scale, d->Rotation);
    d->UpdateSceneObject();
    if (auto* t = d->Object->GetComponent<TouchObject>()) t->Reindex();
  }
  FinishBatch();
  return out;
}

// --- Shapes -------------------------------------------------------------------------------------------------

void EditorManager::DrawCells(const std::vector<Vec2i>& cells, const TileItemData& data, bool flipX, bool flipY,
                              int rotation) {
  if (!_loader || cells.empty()) return;
  BeginBatch();
  Tilemap* map = _loader->_tilemap;
  int tileId = ObjectTypeTable::TileIdForType(data.Type);
  // Ids below INVALID_TILE_ID are walls, written as one shared word into the tilemap; every other
  // type becomes an object for each cell.
  if (tileId < MapDataLoader::INVALID_TILE_ID) {
    std::uint32_t word = TileData::FromWall(tileId, flipX, flipY, rotation).ToWord();
    for (Vec2i c : cells) {
      RemoveObjectAtCell(MapDataLoader::GetObjectTileId(c));
      if (map) map->SetTile(c, word);
    }
  } else {
    // A limited item keeps only its last placements: the earlier ones would be pushed out again at once, and
    // what their draws replaced is gone all the same.
    std::size_t keepFrom = 0;
    // With 10 cells and a limit of 3, keepFrom is 7: cells 0 to 6 are only cleared and cells 7 to
    // 9 get an object.
    if (data.LimitCount > 0 && cells.size() > static_cast<std::size_t>(data.LimitCount))
      keepFrom = cells.size() - static_cast<std::size_t>(data.LimitCount);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i < keepFrom) {
        // Free types replace nothing in a cell, so their skipped cells stay untouched.
        if (!IsFree(data.Type)) {
          if (map) map->SetTile(cells[i], Tilemap::kEmpty);
          RemoveObjectAtCell(MapDataLoader::GetObjectTileId(cells[i]));
        }
        continue;
      }
      PlaceObject(data, nullptr, flipX, flipY, rotation, cells[i]);
    }
  }
  FinishBatch();
}

}  // namespace umb
