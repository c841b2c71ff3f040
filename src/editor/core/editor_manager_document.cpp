// The edited level as a document: writing, saving, loading, the undo history and the recovery copy.
#include "editor/core/editor_history.h"
#include "editor/core/editor_manager.h"
#include "editor/core/level_file_store.h"
#include "editor/touch/touch_manager.h"
#include "level/level_document_codec.h"
#include "level/level_object_data.h"
#include "level/map_data_loader.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/log/debug.h"

namespace umb {

OrderedJson EditorManager::GetMapJson() {
  OrderedJson j = OrderedJson::object();
  OrderedJson objects = OrderedJson::array();
  for (const auto& o : _objects) objects.push_back(o->GetJson());
  j["objects"] = std::move(objects);
  OrderedJson tilemaps = OrderedJson::array();
  if (_loader) tilemaps.push_back(_loader->CreateTileMapJson());
  j["tilemaps"] = std::move(tilemaps);
  j["bg"] = _backgroundData.Type == ObjectType::Background ? _backgroundData.Index : 0;
  OrderedJson subs = OrderedJson::array();
  for (const auto& d : _subBgObjects) {
    DecorationEntry e;
    e.index = d->Config.Index;
    e.scale = d->Scale;
    Vec3 p = IsAlive(d->Object) ? d->Object->transform()->position() : d->WorldPosition;
    e.pos = p.xy();
    e.rot = static_cast<float>(d->Rotation);
    subs.push_back(DecorationEntryToJson(e));
  }
  j["sub_bg"] = std::move(subs);
  if (_loader) {
    OrderedJson light = _loader->GetLightJson();
    if (!light.empty()) j["light"] = std::move(light);
  }
  return j;
}

std::string EditorManager::GetEncodedMap() { return LevelDocumentCodec::Encode(GetMapJson()); }

void EditorManager::Save() {
  CommitHistory();
  if (_levelId.empty()) return;
  if (LevelFileStore::SaveLevel(_levelId, GetEncodedMap())) {
    LevelFileStore::RemoveRecovery(_levelId);
    _recoveryDueAt = -1;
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

bool EditorManager::OpenLevel(const std::string& levelId) {
  _levelId = levelId;
  bool ok = LoadMap(LevelFileStore::ReadLevel(levelId));
  EditorHistory::Instance().Open(levelId, GetEncodedMap());
  _commitPending = false;
  return ok;
}

void EditorManager::MarkChanged() {
  if (_rebuilding) return;
  Dirty = true;
  if (!_levelId.empty() && UserDefault::IsEditorLevelVerify(_levelId)) {
    UserDefault::SetEditorLevelVerify(_levelId, false);
    UserDefault::Flush();
  }
  _commitPending = true;
  _recoveryDueAt = Time::unscaledTime() + kAutosaveDelay;
}

void EditorManager::CommitHistory() {
  if (!_commitPending) return;
  _commitPending = false;
  EditorHistory& h = EditorHistory::Instance();
  if (h.LevelId() != _levelId) h.Open(_levelId, std::string());
  h.Push(GetEncodedMap());
}

bool EditorManager::ApplyState(const std::string& text) {
  _rebuilding = true;
  bool ok = LoadMap(text);
  _rebuilding = false;
  MarkChanged();
  _commitPending = false;  // the state is the history's own
  return ok;
}

bool EditorManager::Undo() {
  CommitHistory();
  auto text = EditorHistory::Instance().Undo();
  if (!text) return false;
  ApplyState(*text);
  return true;
}

bool EditorManager::Redo() {
  CommitHistory();
  auto text = EditorHistory::Instance().Redo();
  if (!text) return false;
  ApplyState(*text);
  return true;
}

void EditorManager::LateUpdate() {
  TouchManager* touch = TouchManager::Instance();
  bool touching = touch && touch->IsTouching();
  if (touching) return;
  // A stroke is one step: the change is recorded once the finger is lifted.
  if (_tilesChanged) ReindexTilemap();
  CommitHistory();
  if (_recoveryDueAt >= 0 && Time::unscaledTime() >= _recoveryDueAt) {
    _recoveryDueAt = -1;
    if (Dirty && LevelFileStore::WriteRecovery(_levelId, GetEncodedMap()))
      Debug::Log("Editor: unsaved changes kept for recovery");
  }
}

}  // namespace umb
