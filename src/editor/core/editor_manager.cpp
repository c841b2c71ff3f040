/*
 * Keeps the scene objects of the edited level in step with the records that describe them.
 * BuildLevelInstance makes a fresh level and hooks up its loader; objects loaded or drawn then
 * enter through AddEditorTileData, which lists them and has RegisterCell mark the cell in
 * _indexMap and the item in _countMap. Walls live in the loader's tilemap instead. DisposeRecord
 * takes those entries back on removal. Draw, Erase and the translate methods report through
 * MarkChanged, and UpdateConnector derives the connector lines anew from _objects.
 */
#include "editor/core/editor_manager.h"

#include <algorithm>

#include "editor/core/connector.h"
#include "editor/core/editor_history.h"
#include "editor/core/object_select_comp.h"
#include "editor/core/path_line.h"
#include "editor/core/scale_edit_comp.h"
#include "editor/touch/level_editor_config.h"
#include "editor/touch/touch_object.h"
#include "level/editor_object_builder.h"
#include "level/level_object_data.h"
#include "level/map_data_loader.h"
#include "level/tile_data.h"
#include "level/tilemap_store_comp.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/render/particle_system.h"
#include "platform/tilemap/tilemap.h"
#include "platform/log/debug.h"
#include "play/level_view.h"
#include "play/motion/move_object_action.h"
#include "ui/audio/audio_manager.h"

namespace umb {

EditorManager::EditorManager() = default;
EditorManager::~EditorManager() {
  // Another editor may have taken the slot since, so an instance clears it only when it is its
  // own.
  if (s_instance == this) s_instance = nullptr;
}

void EditorManager::Awake() {
  s_instance = this;
  _builder = std::make_shared<EditorObjectBuilder>();
  // Set before BuildLevelInstance hands the builder to the loader, so objects built from the first
  // load on can get their touch parts.
  _builder->SetTouchInstallers(
      [this](GameObject* obj, LevelObjectData* data, bool draggable) { InstallTouch(obj, data, draggable); },
      [this](GameObject* trigger) { InstallTriggerTouch(trigger); });
  if (!_levelParent) _levelParent = transform();
  BuildLevelInstance();
}

void EditorManager::Start() { SetShowGrid(UserDefault::GetBool(UserDefault::KEY_USE_GRID_VIEW, true, false)); }

void EditorManager::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
  // Nothing of this editor is left half written when the scene (or the game) ends.
  EditorHistory::WaitForBackground();
}

const TileObjectModel& EditorManager::Config() const {
  return _loader ? _loader->Config() : TileObjectModel::Default();
}

bool EditorManager::ShowGrid() const { return IsAlive(_grid) && _grid->activeSelf(); }

void EditorManager::SetShowGrid(bool show) {
  if (IsAlive(_grid)) _grid->SetActive(show);
  UserDefault::SetBool(UserDefault::KEY_USE_GRID_VIEW, show, false);
  UserDefault::Flush();
}

void EditorManager::SetBackgroundData(const TileItemData& data) {
  _backgroundData = data;
  // The loader's callback comes here as well as direct calls, so marking the level changed is left
  // to the caller.
  if (_loader) _loader->SetBackground(data.Sprite);
  if (_levelRoot) LevelView::Dress(_levelRoot);
}

// --- Building -----------------------------------------------------------------------------------------------

void EditorManager::ClearRecords() {
  if (_levelRoot) {
    // Out of the touch index at once: the old level is freed only at the end of the frame.
    for (TouchObject* t : _levelRoot->GetComponentsInChildren<TouchObject>(true)) t->setEnabled(false);
    Destroy(_levelRoot);
  }
  // Reads _objects, so it must run before the lists are cleared below.
  for (const auto& rec : _objects)
    if (IsAlive(rec->MoveTriggerObject)) Destroy(rec->MoveTriggerObject);
  // The destroyed level lingers until the frame ends; with the pointers cleared, nothing here
  // reaches into it meanwhile. The connectors are left alone: they hang under this component and
  // UpdateConnector uses them again.
  _levelRoot = nullptr;
  _loader = nullptr;
  _tilemapTouch = nullptr;
  _objects.clear();
  _subBgObjects.clear();
  _indexMap.clear();
  _countMap.clear();
  _pathLines.clear();
  if (IsAlive(_tileCellFake)) _tileCellFake->SetActive(false);
}

void EditorManager::BuildLevelInstance() {
  ClearRecords();
  _levelRoot = Templates::Instantiate("Levels/World1/EditLevel", _levelParent);
  _loader = _levelRoot ? _levelRoot->GetComponent<MapDataLoader>() : nullptr;
  // Draw, Erase and the translate methods test _loader and do nothing without it.
  if (!_loader) {
    Debug::Log("EditorManager: the level template is missing");
    return;
  }
  // The loader is new with each level, so the builder and the callbacks have to be set again on
  // every build.
  _loader->SetBuilder(_builder);
  _loader->onEditorObjectLoaded = [this](const std::shared_ptr<LevelObjectData>& rec) { AddEditorTileData(rec); };
  _loader->onEditorBackgroundLoaded = [this](const TileItemData& bg) { SetBackgroundData(bg); };
  if (_loader->_tilemap) {
    _tilemapTouch = _loader->_tilemap->gameObject()->AddComponent<TilemapTouchObject>();
    _tilemapTouch->_tilemap = _loader->_tilemap;
  }
  // SetDirtyMoveLine finds this child by its name. Lines hung here go away together with the level
  // root.
  GameObject::Create("PathLines", _levelRoot->transform());
}

void EditorManager::DressNew(GameObject* obj) {
  // Only its own looks: a whole-level dress would give every object a far layer of its own.
  LevelView::DressPiece(obj);
}

void EditorManager::InstallTouch(GameObject* obj, LevelObjectData* data, bool draggable) {
  if (!obj->GetComponent<TouchDataObject>()) obj->AddComponent<TouchDataObject>();
  if (obj->GetComponent<TouchObject>()) return;
  if (!draggable) {
    obj->AddComponent<TouchObject>();
    return;
  }
  auto* drag = obj->AddComponent<DragObject>();
  drag->SetUseSpriteSize(true);
  if (data->Config.Type == ObjectType::SubBackground) drag->SetLayer(TouchManager::Layer::Decor);
  // The listener captures the object and not the raw `data` pointer: the record is looked up at
  // drag time through TouchDataObject, whose link DressRecord fills in.
  drag->PositionEvent().AddListener([this, obj](GameObject*, Vec2 p) {
    if (auto* t = obj->GetComponent<TouchDataObject>(); t && t->Data) t->Data->WorldPosition = {p.x, p.y, 0};
    MarkChanged();
  });
}

void EditorManager::InstallTriggerTouch(GameObject* trigger) {
  if (trigger->GetComponent<TriggerTouchObject>()) return;
  auto* drag = trigger->AddComponent<TriggerTouchObject>();
  drag->SetUseSpriteSize(true);
  drag->PositionEvent().AddListener([this, trigger](GameObject*, Vec2 p) {
    // The record is searched by its trigger, because DressRecord links the main object and not the
    // trigger area.
    if (auto rec = FindRecordByTrigger(trigger)) rec->Move.TriggerPosition = p;
    MarkChanged();
  });
}

void EditorManager::AddIcon(const std::shared_ptr<LevelObjectData>& obj) {
  if (!IsAlive(obj->Object)) return;
  for (const EditorObjectIcon& icon : _objectIcons)
    if (icon._type == obj->Config.Type) {
      // The child's name marks that the icon is there, so a repeated call adds no second one.
      if (!obj->Object->transform()->Find("EditorIcon"))
        if (GameObject* o = Templates::Instantiate(icon.iconTemplate, obj->Object->transform())) o->setName("EditorIcon");
      return;
    }
}

// --- Registering and removing -------------------------------------------------------------------------------

void EditorManager::DressRecord(const std::shared_ptr<LevelObjectData>& obj) {
  if (IsAlive(obj->Object)) {
    // This link lets FindRecord answer without searching the lists, and gives the drag listener
    // its record.
    if (auto* t = obj->Object->GetComponent<TouchDataObject>()) t->Data = obj;
    DressNew(obj->Object);
  }
  if (IsAlive(obj->MoveTriggerObject)) DressNew(obj->MoveTriggerObject);
}

void EditorManager::AddEditorTileData(const std::shared_ptr<LevelObjectData>& obj) {
  if (!obj) return;
  DressRecord(obj);
  ObjectType type = obj->Config.Type;
  // Decorations and the light take no cell, so neither goes through RegisterCell: they are not
  // counted and block no placement. The light does not enter a list here either.
  if (type == ObjectType::SubBackground) {
    _subBgObjects.push_back(obj);
    return;
  }
  if (type == ObjectType::Light) {
    AddIcon(obj);
    return;
  }
  // The old object must go before the new one is listed. Afterwards, the search from the back
  // would find the new record first and remove that one instead.
  if (_indexMap.count(obj->TileId)) RemoveObjectAtCell(obj->TileId);
  _objects.push_back(obj);
  RegisterCell(obj);
}

void EditorManager::RegisterCell(const std::shared_ptr<LevelObjectData>& obj) {
  _indexMap[obj->TileId] = true;
  // A missing entry starts at 0. The key joins type and index: a type of value 3 with index 12
  // gives 30012, and keys stay distinct while indexes are between 0 and 9999.
  _countMap[CountKey(obj->Config.Type, obj->Config.Index)] += 1;
  AddIcon(obj);
  if (obj->CanMove) SetDirtyMoveLine(obj);
}

bool EditorManager::RemoveObjectAtCell(int cellId) {
  // The index answers for free cells at once; the list is searched just for occupied ones.
  // MarkChanged is left to the caller.
  if (!_indexMap.count(cellId)) return false;
  // The test comes before the decrement, so three records are visited as 2, 1, 0 and an empty list
  // ends the loop without the unsigned index wrapping into use.
  for (std::size_t i = _objects.size(); i-- > 0;)
    if (_objects[i]->TileId == cellId) {
      RemoveAtIndex(i);
      return true;
    }
  return false;
}

void EditorManager::RemoveAtIndex(std::size_t index) {
  std::shared_ptr<LevelObjectData> rec = _objects[index];
  DisposeRecord(rec);
  _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(index));
  // Runs after the erase, so that keys, doors and portals are paired without the removed object.
  // In a batch this pass over the whole list waits for the end.
  if (!_batch) UpdateConnector();
}

void EditorManager::DisposeRecord(const std::shared_ptr<LevelObjectData>& rec) {
  auto count = _countMap.find(CountKey(rec->Config.Type, rec->Config.Index));
  if (count != _countMap.end()) count->second -= 1;
  if (IsAlive(rec->Object)) {
    // Destroy takes effect later, so touch is switched off now or the object could still be picked
    // this frame.
    for (TouchObject* t : rec->Object->GetComponentsInChildren<TouchObject>(true)) t->setEnabled(false);
    Destroy(rec->Object);
  }
  if (IsAlive(rec->MoveTriggerObject)) {
    if (auto* t = rec->MoveTriggerObject->GetComponent<TouchObject>()) t->setEnabled(false);
    Destroy(rec->MoveTriggerObject);
  }
  // The map is keyed by the record's address. An entry left behind could be taken for the line of
  // a later record that gets the same address.
  if (auto it = _pathLines.find(rec.get()); it != _pathLines.end()) {
    if (IsAlive(it->second)) Destroy(it->second->gameObject());
    _pathLines.erase(it);
  }
  _indexMap.erase(rec->TileId);
}

bool EditorManager::RemoveObject(const std::shared_ptr<LevelObjectData>& data) {
  if (!data) return false;
  bool removed = false;
  if (data->Config.Type != ObjectType::SubBackground) {
    // Objects with a cell are found by that cell, not by the identity of the record passed in.
    removed = RemoveObjectAtCell(data->TileId);
  } else {
    for (auto it = _subBgObjects.begin(); it != _subBgObjects.end(); ++it) {
      const auto& rec = *it;
      // Decorations have no cell to go by, and several may share an index, so the scene object
      // decides.
      if (rec->Config.Type == ObjectType::SubBackground && rec->Config.Index == data->Config.Index &&
          rec->Object == data->Object) {
        if (IsAlive(rec->Object)) {
          if (auto* t = rec->Object->GetComponent<TouchObject>()) t->setEnabled(false);
          Destroy(rec->Object);
        }
        // The erase invalidates both `it` and the reference `rec`, so nothing may read them
        // afterwards and the loop has to end here.
        _subBgObjects.erase(it);
        removed = true;
        break;
      }
    }
  }
  if (removed) MarkChanged();
  return removed;
}

bool EditorManager::IsExistObject(ObjectType type) const {
  return std::any_of(_objects.begin(), _objects.end(), [&](const auto& o) { return o->Config.Type == type; });
}

int EditorManager::GetObjectCount(ObjectType type, int index) const {
  auto it = _countMap.find(CountKey(type, index));
  return it == _countMap.end() ? 0 : it->second;
}

int EditorManager::GetMapArea() const {
  // For example, 40 objects, 3 decorations and a tilemap count of 500 make 543.
  return static_cast<int>(_objects.size() + _subBgObjects.size()) + (_loader ? _loader->GetTilemapCount() : 0);
}

std::shared_ptr<LevelObjectData> EditorManager::FindRecord(const GameObject* obj) const {
  if (!obj) return nullptr;
  // The link set by DressRecord is the quick way; the searches below serve objects without one.
  if (auto* t = obj->GetComponent<TouchDataObject>(); t && t->Data) return t->Data;
  for (const auto& r : _objects)
    if (r->Object == obj) return r;
  for (const auto& r : _subBgObjects)
    if (r->Object == obj) return r;
  return nullptr;
}

std::shared_ptr<LevelObjectData> EditorManager::FindRecordByTrigger(const GameObject* trigger) const {
  if (!trigger) return nullptr;
  for (const auto& r : _objects)
    if (r->MoveTriggerObject == trigger) return r;
  return nullptr;
}

// --- Drawing and erasing ------------------------------------------------------------------------------------

void EditorManager::Draw(Vec3 worldPos, const TileItemData& data, bool flipX, bool flipY, int rotation) {
  if (!_loader) return;
  std::shared_ptr<LevelObjectData> rec = _loader->Draw(worldPos, data, flipX, flipY, rotation);
  // A record means that the item became an object; none is taken to mean that it went into the
  // tilemap as a wall.
  if (rec) {
    if (data.Type != ObjectType::SubBackground && data.Type != ObjectType::Light) {
      // An object takes the place of the wall in its cell, while decorations and the light may lie
      // over one.
      _loader->Erase(worldPos);
      _tilesChanged = true;
    }
    // Room is made before the new object is counted: with a limit of 1 and one placed, 1 >= 1
    // removes that one, and adding brings the count back to 1. A limit of 0 means none. New
    // records go to the back of _objects, so the first match is the oldest.
    while (data.LimitCount > 0 && GetObjectCount(data.Type, data.Index) >= data.LimitCount) {
      auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& o) {
        return o->Config.Type == data.Type && o->Config.Index == data.Index;
      });
      // Without this exit, a count that has no matching record would keep the loop running for
      // ever.
      if (it == _objects.end()) break;
      RemoveAtIndex(static_cast<std::size_t>(it - _objects.begin()));
    }
    AddEditorTileData(rec);
    UpdateConnector();
  } else {
    _tilesChanged = true;
    // A wall drives out the object in its cell, the reverse of the case above.
    RemoveObjectAtCell(GetObjectTileId(worldPos));
  }
  MarkChanged();
  AudioManager::playSound(SoundType::CLICK);
}

void EditorManager::Erase(Vec3 worldPos) {
  if (!_loader) return;
  _loader->Erase(worldPos);
  _tilesChanged = true;
  RemoveObjectAtCell(GetObjectTileId(worldPos));
  MarkChanged();
  AudioManager::playSound(SoundType::CLICK);
}

int EditorManager::GetObjectTileId(Vec3 worldPos) const { return _loader ? _loader->GetObjectTileId(worldPos) : 0; }

bool EditorManager::IsEmptyAtTileCoord(Vec2i cell) const {
  if (!_loader) return false;
  // Walls and objects are kept apart, so a cell is free when both the tilemap and the index say
  // so.
  return _loader->IsEmptyTile(cell) && !_indexMap.count(MapDataLoader::GetObjectTileId(cell));
}

void EditorManager::ReindexTilemap() {
  // Draw, Erase and TranslateTilemap raise this flag; one pass here answers for however many tiles
  // they changed.
  _tilesChanged = false;
  if (IsAlive(_tilemapTouch) && _tilemapTouch->isActiveAndEnabled()) _tilemapTouch->Reindex();
}

// --- Moving -------------------------------------------------------------------------------------------------

bool EditorManager::TranslateObject(const std::shared_ptr<LevelObjectData>& data, Vec2i direction) {
  if (!data || !_loader) return false;
  if (data->Config.Type == ObjectType::SubBackground || data->Config.Type == ObjectType::Light) {
    // Freely placed: they take no cell of the index and may lie over anything, so they move by a cell's width.
    if (!IsAlive(data->Object)) return false;
    Vec3 p = data->Object->transform()->position();
    p.x += direction.x * kCellSize;
    p.y += direction.y * kCellSize;
    data->Object->transform()->setPosition(p);
    data->WorldPosition = {p.x, p.y, 0};
    // The cell is kept up to date in the record although it is not entered in the index.
    data->Tile = _loader->GetTileCoord(p);
    if (auto* t = data->Object->GetComponent<TouchObject>()) t->Reindex();
    NotifyDataChanged();
    _loader->RefreshLightIfNeeded();
    MarkChanged();
    return true;
  }
  // A running preview has carried the scene object off; stopping it puts the object back at its
  // recorded place before the move.
  if (IsSimulating(data.get())) StopMoveSimulation(data);
  Vec2i target{data->Tile.x + direction.x, data->Tile.y + direction.y};
  int targetId = MapDataLoader::GetObjectTileId(target);
  // This test precedes the first write, so a refused move leaves the record and the index as they
  // were. From cell (4, 2), a direction of (0, 1) asks for (4, 3).
  if (!_loader->IsEmptyTile(target) || _indexMap.count(targetId)) return false;
  // The index and the record's TileId have to change together, since RemoveObjectAtCell needs both
  // to agree.
  _indexMap.erase(data->TileId);
  data->Tile = target;
  data->TileId = targetId;
  _indexMap[targetId] = true;
  Vec3 centre = _loader->GetWorldPos2(target);
  data->WorldPosition = centre;
  if (IsAlive(data->Object)) {
    data->Object->transform()->setPosition({centre.x, centre.y, 0});
    data->UpdateSceneObject();
    if (auto* t = data->Object->GetComponent<TouchObject>()) t->Reindex();
  }
  UpdateConnector();
  // The path is drawn from WorldPosition, so it is redrawn after that has its new value.
  if (data->CanMove) SetDirtyMoveLine(data);
  NotifyDataChanged();
  _loader->RefreshLightIfNeeded();
  MarkChanged();
  return true;
}

bool EditorManager::TranslateTilemap(TilemapStoreComp* comp, Vec2i direction) {
  if (!comp || !_loader) return false;
  Vec3 at = _loader->GetWorldPos2(comp->TileCoord);
  // The old cell is cleared while TileCoord still names it; the lines below overwrite it.
  _loader->Erase(at);
  Vec2i target{comp->TileCoord.x + direction.x, comp->TileCoord.y + direction.y};
  Vec3 centre = _loader->GetWorldPos2(target);
  comp->transform()->setPosition(centre);
  comp->TileCoord = target;
  // The wall is drawn again from what `comp` stores, so its item, flips and turn must describe the
  // erased cell, as CheckTouchTileMap sets them up.
  _loader->Draw(centre, comp->Config, comp->FlipX, comp->FlipY, comp->Rotation);
  _loader->RefreshLightIfNeeded();
  _tilesChanged = true;
  MarkChanged();
  return false;
}

GameObject* EditorManager::CheckTouchTileMap(Vec3 worldPos) {
  if (!_loader) return nullptr;
  TileData td = _loader->GetTileDataAt(worldPos);
  if (td.IsEmpty()) return nullptr;
  // A wall cell has no scene object of its own, so one proxy stands in for whichever was touched.
  // It is refitted on each successful call, so a pointer from an earlier call then describes the
  // new cell.
  if (!IsAlive(_tileCellFake)) {
    _tileCellFake = GameObject::Create("tilemap_touch_fake", transform());
    _tileCellFake->AddComponent<TilemapStoreComp>();
  }
  const TileItemData* item = _loader->GetTileItemConfigByTileData(td);
  if (!item) return nullptr;
  auto* store = _tileCellFake->GetComponent<TilemapStoreComp>();
  store->Config = *item;
  // A quarter turn is stored with both flips folded in (see TileData::FromWall): unfold them so that redrawing
  // the proxy in place gives back the very same cell.
  store->Rotation = td.rotated90 ? 90 : 0;
  // The comparison works as an exclusive or: in a turned cell a stored flip of true becomes false
  // and false becomes true, while an unturned cell keeps its flips as stored.
  store->FlipX = td.flipX != td.rotated90;
  store->FlipY = td.flipY != td.rotated90;
  store->TileCoord = _loader->GetTileCoord(worldPos);
  _tileCellFake->SetActive(true);
  _tileCellFake->transform()->setPosition(_loader->GetWorldPos2(store->TileCoord));
  return _tileCellFake;
}

// --- Connectors ---------------------------------------------------------------------------------------------

void EditorManager::UpdateConnector() {
  // Pairing follows placement order in _objects, so removing the first key moves the second key to
  // the first door.
  std::vector<GameObject*> keys, doors, portals;
  std::vector<const LevelObjectData*> movers;
  for (const auto& o : _objects) {
    if (!IsAlive(o->Object)) continue;
    switch (o->Config.Type) {
      case ObjectType::Key: keys.push_back(o->Object); break;
      case ObjectType::Door: doors.push_back(o->Object); break;
      case ObjectType::Teleport: portals.push_back(o->Object); break;
      case ObjectType::Moving0: movers.push_back(o.get()); break;
      default: break;
    }
  }
  std::size_t n = 0;
  auto link = [&](GameObject* a, GameObject* b) {
    // Connectors are pooled: one is created when the pool is too short for link number n. If that
    // fails, n stays as it is and the link is left out.
    while (_connectors.size() < n + 1) {
      GameObject* go = _builder->CreateConnector(transform());
      Connector* c = go ? go->GetComponent<Connector>() : nullptr;
      if (!c) return;
      _connectors.push_back(c);
    }
    Connector* c = _connectors[n++];
    c->gameObject()->SetActive(true);
    c->SetStartObject(a);
    c->SetEndObject(b);
  };
  // The shorter list sets the number of links: three keys and two doors give two, and the third
  // key has none.
  for (std::size_t i = 0; i < std::min(keys.size(), doors.size()); ++i) link(keys[i], doors[i]);
  // Portals pair up in twos: of five, 0 goes with 1 and 2 with 3, and the last stays alone.
  // Writing i + 1 on the left avoids an unsigned underflow when there are none.
  for (std::size_t i = 0; i + 1 < portals.size(); i += 2) link(portals[i], portals[i + 1]);
  for (const LevelObjectData* m : movers)
    if (IsAlive(m->MoveTriggerObject) && m->MoveTriggerObject->activeSelf()) link(m->MoveTriggerObject, m->Object);
  // Connectors beyond the n in use are hidden rather than destroyed, ready for the next pass.
  for (std::size_t i = n; i < _connectors.size(); ++i)
    if (IsAlive(_connectors[i])) _connectors[i]->gameObject()->SetActive(false);
}

// --- Selection helpers --------------------------------------------------------------------------------------

void EditorManager::SetSelectObject(GameObject* obj) {
  if (_objectSelectComp) _objectSelectComp->SetTarget(obj);
}

void EditorManager::SetSelectVisible(bool visible) {
  // Without a target the selection frame stays hidden, even when asked to show.
  if (_objectSelectComp) _objectSelectComp->gameObject()->SetActive(visible && _objectSelectComp->Target());
}

void EditorManager::SetScaleCompTarget(GameObject* target, std::function<void(float, float)> callback) {
  if (!_objectScaleComp) return;
  // The callback is replaced before the target, so the previous target's callback is never paired
  // with the new one.
  _objectScaleComp->OnScaleChanged = std::move(callback);
  _objectScaleComp->SetTarget(target);
}

void EditorManager::ShowHoldingEffect(Vec3 worldPos) {
  // _isHolding limits the effect to one start per hold, even after it has played out, until
  // FinishHolding clears the flag.
  if (!_holdingEffect || _isHolding || _holdingEffect->isPlaying()) return;
  _holdingEffect->transform()->setPosition({worldPos.x, worldPos.y, 0});
  _holdingEffect->gameObject()->SetActive(true);
  _holdingEffect->Play();
  _isHolding = true;
}

void EditorManager::FinishHolding() { _isHolding = false; }

// --- Paths and previews -------------------------------------------------------------------------------------

PathLine* EditorManager::GetPathLine(const LevelObjectData* data) const {
  auto it = _pathLines.find(data);
  return it == _pathLines.end() ? nullptr : it->second.Get();
}

void EditorManager::SetDirtyMoveLine(const std::shared_ptr<LevelObjectData>& data) {
  if (!data || !_levelRoot) return;
  PathLine* line = GetPathLine(data.get());
  // A line is created when an object first needs one. For an object that cannot move, an existing
  // line is hidden below and a missing one stays missing.
  if (!line && data->CanMove) {
    Transform* parent = _levelRoot->transform()->Find("PathLines");
    GameObject* go = _builder->CreateMoveLine(parent ? parent : _levelRoot->transform());
    line = go ? go->GetComponent<PathLine>() : nullptr;
    if (!line) return;
    _pathLines[data.get()] = line;
  }
  if (!line) return;
  line->gameObject()->SetActive(data->CanMove);
  line->SetPaths(data->Move.PathElements, data->WorldPosition);
  line->SetLoop(data->Move.CycleOption == MoveCycleOption::Loop);
}

bool EditorManager::IsSimulating(const LevelObjectData* data) const {
  if (!data) return false;
  // A missing mover and a mover of another kind both come out of the cast as null, which counts as
  // not simulating.
  auto* mover = dynamic_cast<MoveObjectAction*>(data->Mover());
  return mover && mover->enabled();
}

void EditorManager::StartMoveSimulation(const std::shared_ptr<LevelObjectData>& data) {
  auto* mover = data ? dynamic_cast<MoveObjectAction*>(data->Mover()) : nullptr;
  if (!mover) return;
  mover->StartMoveSimulation();
  // Touch stays off during the preview, so the moving object cannot be dragged; StopMoveSimulation
  // switches it on again.
  if (auto* t = data->Object->GetComponent<TouchObject>()) t->setEnabled(false);
}

void EditorManager::StopMoveSimulation(const std::shared_ptr<LevelObjectData>& data) {
  auto* mover = data ? dynamic_cast<MoveObjectAction*>(data->Mover()) : nullptr;
  if (!mover) return;
  // The steps below also run when no preview is active, so a call at any time returns the object
  // to its recorded place with touch enabled.
  if (mover->enabled()) mover->StopMoveSimulation();
  if (IsAlive(data->Object)) {
    data->Object->transform()->setPosition({data->WorldPosition.x, data->WorldPosition.y, 0});
    if (auto* t = data->Object->GetComponent<TouchObject>()) t->setEnabled(true);
  }
}

}  // namespace umb
