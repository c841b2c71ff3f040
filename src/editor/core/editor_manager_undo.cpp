// Undo and redo without rebuilding the level: only what differs from the state to go back to is changed, so a
// step costs what it changed rather than what the level holds.
#include <cmath>
#include <string>
#include <unordered_map>

#include "editor/core/editor_manager.h"
#include "editor/core/editor_snapshot.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "level/map_data_loader.h"
#include "level/object_type_table.h"
#include "platform/engine/game_object.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

namespace {

/// Entries of `cur` and `want` equal at both ends are kept as they stand: [0, head) and the last `tail` ones.
template <typename T>
void CommonEnds(const std::vector<T>& cur, const std::vector<T>& want, std::size_t& head, std::size_t& tail) {
  head = tail = 0;
  while (head < cur.size() && head < want.size() && cur[head] == want[head]) ++head;
  while (tail < cur.size() - head && tail < want.size() - head &&
         cur[cur.size() - 1 - tail] == want[want.size() - 1 - tail])
    ++tail;
}

DecorationEntry EntryOf(const LevelObjectData& d) {
  DecorationEntry e;
  e.index = d.Config.Index;
  e.scale = d.Scale;
  Vec3 p = IsAlive(d.Object) ? d.Object->transform()->position() : d.WorldPosition;
  e.pos = p.xy();
  e.rot = static_cast<float>(d.Rotation);
  return e;
}

}  // namespace

bool EditorManager::ApplyDocument(const MapDocument& doc) {
  if (!_loader || !_loader->_tilemap || doc.tilemaps.size() > 1) return false;
  // The light is the loader's single object: taking it away is left to a rebuild.
  if (IsAlive(_loader->_lightObject) && !doc.light) return false;
  Tilemap* map = _loader->_tilemap;
  BeginBatch();

  // Walls: both lists run row by row from the lowest row, each row from the left.
  std::vector<TileCell> have;
  have.reserve(static_cast<std::size_t>(map->tileCount()));
  map->ForEachTile([&](Vec2i c, std::uint32_t w) { have.push_back({c.x, c.y, w}); });
  static const std::vector<TileCell> kNone;
  const std::vector<TileCell>& want = doc.tilemaps.empty() ? kNone : doc.tilemaps[0].cells;
  auto before = [](const TileCell& a, const TileCell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
  std::size_t i = 0, j = 0;
  while (i < have.size() || j < want.size()) {
    if (j == want.size() || (i < have.size() && before(have[i], want[j]))) {
      map->SetTile({have[i].x, have[i].y}, Tilemap::kEmpty);
      ++i;
    } else if (i == have.size() || before(want[j], have[i])) {
      map->SetTile({want[j].x, want[j].y}, want[j].word);
      ++j;
    } else {
      if (have[i].word != want[j].word) map->SetTile({want[j].x, want[j].y}, want[j].word);
      ++i;
      ++j;
    }
  }

  // Objects: the unchanged ones stay; the changed middle is matched by entry, and the rest made again.
  std::vector<ObjectEntry> cur;
  cur.reserve(_objects.size());
  for (const auto& o : _objects) cur.push_back(o->ToEntry());
  std::size_t head = 0, tail = 0;
  CommonEnds(cur, doc.objects, head, tail);
  std::unordered_multimap<std::string, std::size_t> spare;
  for (std::size_t k = head; k < cur.size() - tail; ++k) spare.emplace(ObjectEntryToJson(cur[k]).dump(), k);
  std::vector<std::shared_ptr<LevelObjectData>> middle;
  std::vector<bool> kept(cur.size(), false);
  std::vector<std::size_t> toMake;
  for (std::size_t k = head; k < doc.objects.size() - tail; ++k) {
    auto it = spare.find(ObjectEntryToJson(doc.objects[k]).dump());
    if (it != spare.end()) {
      kept[it->second] = true;
      middle.push_back(_objects[it->second]);
      spare.erase(it);
    } else {
      middle.push_back(nullptr);
      toMake.push_back(k);
    }
  }
  for (std::size_t k = head; k < cur.size() - tail; ++k)
    if (!kept[k]) DisposeRecord(_objects[k]);
  std::size_t slot = 0;
  for (std::size_t k = head; k < doc.objects.size() - tail; ++k, ++slot) {
    if (middle[slot]) continue;
    const ObjectEntry& e = doc.objects[k];
    const TileItemData* item =
        ObjectTypeTable::IsValid(e.type) ? Config().FindItemDataWithType(static_cast<ObjectType>(e.type), e.index) : nullptr;
    if (!item || e.tid != MapDataLoader::GetObjectTileId(e.tile)) {
      EndBatch();
      return false;
    }
    middle[slot] = CreateFromEntry(*item, e);
    DressRecord(middle[slot]);
    RegisterCell(middle[slot]);
  }
  std::vector<std::shared_ptr<LevelObjectData>> objects(_objects.begin(), _objects.begin() + head);
  objects.insert(objects.end(), middle.begin(), middle.end());
  objects.insert(objects.end(), _objects.end() - tail, _objects.end());
  _objects = std::move(objects);
  // Kept records may have swapped cells with made ones: the index is what the list now says.
  for (std::size_t k = head; k < _objects.size() - tail; ++k) _indexMap[_objects[k]->TileId] = true;

  // Decorations, the same way.
  std::vector<DecorationEntry> decos;
  for (const auto& d : _subBgObjects) decos.push_back(EntryOf(*d));
  CommonEnds(decos, doc.subBackgrounds, head, tail);
  for (std::size_t k = decos.size() - tail; k-- > head;) RemoveDecoration(k);
  for (std::size_t k = head; k < doc.subBackgrounds.size() - tail; ++k) {
    const DecorationEntry& d = doc.subBackgrounds[k];
    const TileItemData* item = Config().FindItemDataWithType(ObjectType::SubBackground, d.index);
    if (!item || d.type != static_cast<int>(ObjectType::SubBackground)) {
      EndBatch();
      return false;
    }
    Vec3 pos{d.pos.x, d.pos.y, 0};
    auto rec = _loader->AddCustomTileObject(*item, d.scale.x < 0, d.scale.y < 0, 0, _loader->GetTileCoord(pos), pos);
    rec->Scale = d.scale;
    rec->Rotation = static_cast<int>(std::trunc(d.rot));
    rec->UpdateSceneObject();
    DressRecord(rec);
    _subBgObjects.insert(_subBgObjects.begin() + static_cast<std::ptrdiff_t>(k), rec);
  }

  // Background and light.
  int bg = _backgroundData.Type == ObjectType::Background ? _backgroundData.Index : 0;
  if (bg != doc.bg) {
    const TileItemData* item = Config().FindItemDataWithType(ObjectType::Background, doc.bg);
    if (!item) item = Config().FindItemDataWithType(ObjectType::Background, 0);
    if (item) SetBackgroundData(*item);
  }
  if (doc.light) {
    Vec2 now = IsAlive(_loader->_lightObject) ? _loader->_lightObject->transform()->position().xy() : Vec2{};
    if (!IsAlive(_loader->_lightObject) || !(now == *doc.light)) {
      if (const TileItemData* lightItem = Config().FindItemDataWithType(ObjectType::Light, 0)) {
        Vec3 pos{doc.light->x, doc.light->y, 0};
        AddEditorTileData(_loader->AddCustomTileObject(*lightItem, false, false, 0, _loader->GetTileCoord(pos), pos));
      }
    }
  }

  EndBatch();
  map->RefreshAllTiles();
  _loader->RefreshLight();
  _tilesChanged = true;
  UpdateConnector();
  // What was changed in place must read back as the state itself; anything else is rebuilt.
  MapDocument now = TakeSnapshot()->doc;
  auto cellsOf = [](const MapDocument& d) { return d.tilemaps.empty() ? kNone : d.tilemaps[0].cells; };
  return now.objects == doc.objects && now.subBackgrounds == doc.subBackgrounds && now.bg == doc.bg &&
         now.light == doc.light && cellsOf(now) == cellsOf(doc);
}

}  // namespace umb
