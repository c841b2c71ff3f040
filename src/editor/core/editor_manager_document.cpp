// The edited level as a document: writing, saving, loading, the undo history and the recovery copy.
#include "editor/core/editor_history.h"
#include "editor/core/editor_manager.h"
#include "editor/core/editor_snapshot.h"
#include "editor/core/level_file_store.h"
#include "editor/touch/touch_manager.h"
#include "level/level_document_codec.h"
#include "level/level_object_data.h"
#include "level/map_data_loader.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/time.h"
#include "platform/log/debug.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

// Turns the live level into a plain snapshot, from which the encoded save, the history steps and
// the recovery copy are made. An edit reaches MarkChanged, which sets flags and a deadline;
// LateUpdate, once no finger is down, turns them into one history step and, when the deadline has
// passed, a recovery write. Undo and Redo go the other way through ApplyState, which patches the
// level in place or rebuilds it. _rebuilding mutes MarkChanged meanwhile, and _commitPending means
// the level holds a change that the history has not received.
std::shared_ptr<const EditorSnapshot> EditorManager::TakeSnapshot() {
  auto snap = std::make_shared<EditorSnapshot>();
  MapDocument& doc = snap->doc;
  doc.objects.reserve(_objects.size());
  for (const auto& o : _objects) doc.objects.push_back(o->ToEntry());
  TileMapEntry tiles;
  if (_loader && _loader->_tilemap) {
    Tilemap* map = _loader->_tilemap;
    map->CompressBounds();
    tiles.x0 = map->boundsMin().x;
    tiles.x1 = map->boundsMax().x;
    tiles.y0 = map->boundsMin().y;
    tiles.y1 = map->boundsMax().y;
    tiles.cells.reserve(static_cast<std::size_t>(map->tileCount()));
    map->ForEachTile([&](Vec2i c, std::uint32_t word) { tiles.cells.push_back({c.x, c.y, word}); });
  }
  if (_loader) doc.tilemaps.push_back(std::move(tiles));
  doc.bg = _backgroundData.Type == ObjectType::Background ? _backgroundData.Index : 0;
  for (const auto& d : _subBgObjects) {
    DecorationEntry e;
    e.index = d->Config.Index;
    e.scale = d->Scale;
    Vec3 p = IsAlive(d->Object) ? d->Object->transform()->position() : d->WorldPosition;
    e.pos = p.xy();
    e.rot = static_cast<float>(d->Rotation);
    doc.subBackgrounds.push_back(e);
  }
  if (_loader && IsAlive(_loader->_lightObject)) doc.light = _loader->_lightObject->transform()->position().xy();
  return snap;
}

OrderedJson EditorManager::GetMapJson() { return TakeSnapshot()->ToJson(); }

std::string EditorManager::GetEncodedMap() { return LevelDocumentCodec::Encode(GetMapJson()); }

void EditorManager::Save() {
  // The pending edit becomes a history step even when there is no level id and nothing is written.
  CommitHistory();
  if (_levelId.empty()) return;
  // Raised before the write, so a recovery copy still being encoded no longer matches and is
  // dropped when it returns.
  ++_recoveryGeneration;
  if (LevelFileStore::SaveLevel(_levelId, GetEncodedMap())) {
    // The recovery file and its deadline go only after a successful write; a failed save leaves
    // both as they were.
    LevelFileStore::RemoveRecovery(_levelId);
    _recoveryDueAt = -1;
    _levelSaved.Invoke();
  }
}

bool EditorManager::LoadMap(const std::string& str) {
  BuildLevelInstance();
  bool ok = false;
  if (_loader && !str.empty()) ok = _loader->LoadMap(str);
  if (!ok && _loader) {
    // A new or unreadable level opens empty, on the first background.
    if (const TileItemData* bg = Config().FindItemDataWithType(ObjectType::Background, 0)) SetBackgroundData(*bg);
  }
  UpdateConnector();
  Dirty = false;
  _levelRebuilt.Invoke();
  return ok;
}

void EditorManager::LoadSnapshot(const EditorSnapshot& snapshot) {
  BuildLevelInstance();
  if (_loader) _loader->LoadMapDocument(snapshot.doc);
  UpdateConnector();
  Dirty = false;
  _levelRebuilt.Invoke();
}

bool EditorManager::OpenLevel(const std::string& levelId) {
  _levelId = levelId;
  std::string text = LevelFileStore::ReadLevel(levelId);
  bool ok = LoadMap(text);
  // The snapshot must be taken after LoadMap, as it is the state the history starts from. Text
  // that did not load is passed on as empty.
  EditorHistory::Instance().Open(levelId, ok ? text : std::string(), TakeSnapshot());
  _commitPending = false;
  return ok;
}

void EditorManager::MarkChanged() {
  // Applying a history state runs through code that may report changes; those are not new edits.
  if (_rebuilding) return;
  Dirty = true;
  // Any edit withdraws the level's verified flag. The flag is tested first, so a stroke flushes
  // the defaults once and not at each change.
  if (!_levelId.empty() && UserDefault::IsEditorLevelVerify(_levelId)) {
    UserDefault::SetEditorLevelVerify(_levelId, false);
    UserDefault::Flush();
  }
  _commitPending = true;
  // Each change moves the deadline on, so the copy is written after a pause in editing, not at a
  // fixed interval.
  _recoveryDueAt = Time::unscaledTime() + kAutosaveDelay;
}

void EditorManager::CommitHistory() {
  if (!_commitPending) return;
  _commitPending = false;
  EditorHistory& h = EditorHistory::Instance();
  if (h.LevelId() != _levelId) h.Open(_levelId, std::string(), nullptr);
  h.Push(TakeSnapshot());
}

// A snapshot wins over text, and neither means an empty level. The result is false only when the
// fallback LoadMap fails.
bool EditorManager::ApplyState(const EditorSnapshot* snapshot, const std::string* text) {
  _rebuilding = true;
  bool ok = true;
  // In place when it can be (only what differs changes), rebuilt otherwise.
  bool applied = false;
  if (snapshot) {
    applied = ApplyDocument(snapshot->doc);
  } else if (_loader) {
    MapDocument doc;
    if (!text || text->empty() || LevelDocumentCodec::DecodeDocument(*text, _loader->limits, doc))
      applied = ApplyDocument(doc);
  }
  if (applied)
    _levelRebuilt.Invoke();
  else if (snapshot)
    LoadSnapshot(*snapshot);
  else
    ok = LoadMap(text ? *text : std::string());
  _rebuilding = false;
  // Runs after _rebuilding is cleared, or it would return at once. The rebuild may have reset
  // Dirty, yet the level now differs from its saved form.
  MarkChanged();
  _commitPending = false;  // the state is the history's own
  return ok;
}

bool EditorManager::Undo() {
  // A pending edit is pushed first, so that it is the step being undone.
  CommitHistory();
  auto state = EditorHistory::Instance().Undo();
  if (!state) return false;
  ApplyState(state->snapshot.get(), state->text.get());
  return true;
}

bool EditorManager::Redo() {
  CommitHistory();
  auto state = EditorHistory::Instance().Redo();
  if (!state) return false;
  ApplyState(state->snapshot.get(), state->text.get());
  return true;
}

void EditorManager::WriteRecovery() {
  if (!Dirty || _levelId.empty()) return;
  // Written away from the frame: a 16,000-object level takes a tenth of a second to write.
  std::shared_ptr<const EditorSnapshot> snap = TakeSnapshot();
  std::string levelId = _levelId;
  std::uint64_t generation = _recoveryGeneration;
  Ref self = this;
  // The snapshot is taken before this call because it reads live objects; the background work only
  // encodes it. The result is posted back since the checks read the manager's own fields, and self
  // is tested before any of them.
  EditorHistory::RunInBackground([snap, levelId, generation, self, this] {
    auto text = std::make_shared<const std::string>(snap->Encode());
    MainThreadQueue::Instance().Post([text, levelId, generation, self, this] {
      // A save since, or another level, makes this copy stale.
      if (!IsAlive(self) || generation != _recoveryGeneration || levelId != _levelId || !Dirty) return;
      if (LevelFileStore::WriteRecovery(levelId, *text)) Debug::Log("Editor: unsaved changes kept for recovery");
    });
  });
}

void EditorManager::LateUpdate() {
  TouchManager* touch = TouchManager::Instance();
  bool touching = touch && touch->IsTouching();
  if (touching) return;
  // A stroke is one step: the change is recorded once the finger is lifted.
  if (_tilesChanged) ReindexTilemap();
  CommitHistory();
  if (_recoveryDueAt >= 0 && Time::unscaledTime() >= _recoveryDueAt) {
    // Cleared before writing, so each deadline gives one attempt until MarkChanged sets another.
    _recoveryDueAt = -1;
    WriteRecovery();
  }
}

}  // namespace umb
