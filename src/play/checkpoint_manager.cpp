/*
 * Keeps the respawn records of a level and restores the player from the newest. Setup must come
 * first: it stores the player, collects the movers, fills the marker pool and writes the start
 * record. AddCheckpoint then records the player's position with mover snapshots and a marker,
 * while AddCheckPointObject records a level object without either. Both go through Append, which
 * limits the list and keeps checkpointCount equal to its size. LoadLastCheckPoint reads the last
 * record, and unloading a scene drops the object references but leaves the record data.
 */
#include "play/checkpoint_manager.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/log/debug.h"
#include "play/check_point.h"
#include "play/level_object_hooks.h"
#include "play/player_controller.h"

namespace umb {

CheckpointManager& CheckpointManager::GetInstance() {
  static CheckpointManager manager;
  static bool hooked = false;
  // The singleton outlives scenes, so the listener is added once; repeated calls would otherwise
  // stack up listeners.
  if (!hooked) {
    hooked = true;
    // The markers, movers and player die with their scene; a new level starts its lists afresh.
    Scenes::sceneUnloading().AddListener([](const std::string&) { GetInstance().ForgetSceneObjects(); });
  }
  return manager;
}

void CheckpointManager::ForgetSceneObjects() {
  checkpointObjects.clear();
  inactiveCheckpointObjects.clear();
  for (Record& r : checkpointDataList) r.marker = nullptr;
  moveActionArr.clear();
  player = nullptr;
}

void CheckpointManager::Reset() {
  for (const Ref<GameObject>& m : checkpointObjects)
    if (IsAlive(m)) Destroy(m);
  for (const Ref<GameObject>& m : inactiveCheckpointObjects)
    if (IsAlive(m)) Destroy(m);
  checkpointObjects.clear();
  inactiveCheckpointObjects.clear();
  checkpointDataList.clear();
  moveActionArr.clear();
  checkpointCount = 0;
  Enabled = false;
  player = nullptr;
}

void CheckpointManager::Setup(PlayerController* controller, const std::string& markerTemplate) {
  Reset();
  player = controller;
  moveActionArr.clear();
  // The order of this list is the key to the snapshots: entry i of a record's moverData belongs to
  // mover i here.
  for (ISnapshotMover* m : FindObjectsOfType<ISnapshotMover>(true)) moveActionArr.emplace_back(m);
  bool haveTemplate = Templates::Exists(markerTemplate);
  if (!haveTemplate) Debug::Log("Checkpoint marker template is missing: " + markerTemplate);
  for (int i = 0; i < kMarkerCount; ++i) {
    GameObject* marker = haveTemplate ? Templates::Instantiate(markerTemplate) : GameObject::Create("CheckpointMarker");
    marker->transform()->setPosition({0, 0, 0});
    marker->SetActive(false);
    inactiveCheckpointObjects.push_back(marker);
  }
  Enabled = false;
  // The start record gets in although Enabled is false, because AddCheckpoint tests Enabled and
  // distance only when a record already exists.
  AddCheckpoint(false);
}

void CheckpointManager::Append(Record record) {
  // A 21st record pushes out index 1, so the start stays at 0 and the newest ends up at index 19.
  checkpointDataList.push_back(std::move(record));
  // The level start (index 0) always stays.
  if (static_cast<int>(checkpointDataList.size()) > MAX_SAVE_CHECKPOINT)
    checkpointDataList.erase(checkpointDataList.begin() + REMOVE_INDEX);
  checkpointCount = std::min(checkpointCount + 1, MAX_SAVE_CHECKPOINT);
}

// Hands out a spare marker, or reuses the oldest one after the start marker when no spare is left.
// The record that owned a reused marker loses it, so removing that record cannot hide a marker now
// standing elsewhere. The result goes to the end of checkpointObjects, which therefore runs from
// oldest to newest, and is null when neither source has one.
GameObject* CheckpointManager::TakeMarker() {
  GameObject* marker = nullptr;
  if (!inactiveCheckpointObjects.empty()) {
    marker = inactiveCheckpointObjects.front();
    inactiveCheckpointObjects.erase(inactiveCheckpointObjects.begin());
  } else if (checkpointObjects.size() > static_cast<std::size_t>(REMOVE_INDEX)) {
    marker = checkpointObjects[REMOVE_INDEX];
    checkpointObjects.erase(checkpointObjects.begin() + REMOVE_INDEX);
    for (Record& r : checkpointDataList)
      if (r.marker == marker) r.marker = nullptr;
  }
  if (marker) checkpointObjects.push_back(marker);
  return marker;
}

void CheckpointManager::AddCheckpoint(bool force) {
  if (!IsAlive(player)) return;
  Vec3 pos = player->transform()->position();
  if (checkpointCount >= 1) {
    if (!Enabled) return;
    if (!force) {
      GameObject* last = checkpointDataList.back().marker;
      // A record from a checkpoint object has no marker, so the distance is then measured from the
      // most recently placed one.
      if (!last && !checkpointObjects.empty()) last = checkpointObjects.back();
      if (NotDestroyed(last)) {
        Vec3 d = pos - last->transform()->position();
        // Automatic records need 3 units between them, compared as squares: an offset of (2, 2)
        // gives 8 and is refused, (3, 0) gives 9 and passes.
        if (d.x * d.x + d.y * d.y < 9.0f) return;
      }
    }
  }
  float gravity = player->effectiveGravityScale();
  Record record;
  // Lifts the respawn point away from the side gravity pulls to: up for normal gravity, down for
  // reversed.
  record.data.position = pos + Vec3{0, gravity >= 0 ? 0.6f : -0.6f, 0};
  record.data.rotation = player->transform()->eulerAngles();
  record.data.scale = player->transform()->localScale();
  record.data.isMoveRight = player->isMoveRight;
  record.data.gravityScale = gravity;
  record.data.gameTime = player->gameTime;
  record.hasMoverData = true;
  // A destroyed mover still gets a default entry; leaving it out would shift the snapshots of all
  // movers after it.
  for (const Ref<ISnapshotMover>& m : moveActionArr)
    record.moverData.push_back(IsAlive(m) ? m->CreateData() : MoveByData{});
  GameObject* marker = TakeMarker();
  record.marker = marker;
  Append(std::move(record));
  if (NotDestroyed(marker)) {
    // The count already includes this record, so the level start, with count 1, keeps its marker
    // hidden.
    marker->SetActive(checkpointCount >= 2);
    marker->transform()->setPosition(pos + Vec3{0, gravity >= 0 ? 0.2f : -0.2f, 0});
    marker->transform()->setLocalScale({player->isMoveRight ? 0.1f : -0.1f, 0.1f, 0.1f});
  }
}

void CheckpointManager::AddCheckPointObject(CheckPoint* checkPoint) {
  if (!NotDestroyed(checkPoint)) return;
  GameObject* obj = checkPoint->gameObject();
  long long id = static_cast<long long>(obj->id());
  if (!checkpointDataList.empty()) {
    const PlayerData& last = checkpointDataList.back().data;
    // Touching the same object again in the same direction adds nothing, but only while it is the
    // latest record.
    if (last.hash == id && last.isMoveRight == checkPoint->movingRight) return;
  }
  Vec3 cp = obj->transform()->position();
  Record record;
  record.data.position = cp + Vec3{0, checkPoint->gravityScale >= 0 ? 0.6f : -0.6f, 0};
  record.data.rotation = IsAlive(player) ? player->transform()->eulerAngles() : Vec3{};
  record.data.scale = {1, checkPoint->gravityScale > 0 ? 1.0f : -1.0f, 1};
  record.data.isMoveRight = checkPoint->movingRight;
  record.data.gravityScale = checkPoint->gravityScale;
  record.data.gameTime = IsAlive(player) ? player->gameTime : 0;
  record.data.hash = id;
  record.data.worldPos = cp.xy();
  Append(std::move(record));
}

void CheckpointManager::RemoveCheckpoint() {
  // Two records are required, so the level start can never be removed.
  if (!Enabled || checkpointCount < 2) return;
  Record& r = checkpointDataList[checkpointCount - 1];
  if (GameObject* marker = r.marker) {
    marker->SetActive(false);
    checkpointObjects.erase(std::remove(checkpointObjects.begin(), checkpointObjects.end(), marker),
                            checkpointObjects.end());
    // The hidden marker returns to the pool for TakeMarker to hand out again.
    inactiveCheckpointObjects.push_back(marker);
  }
  checkpointDataList.erase(checkpointDataList.begin() + (checkpointCount - 1));
  --checkpointCount;
}

void CheckpointManager::LoadLastCheckPoint() {
  if (checkpointCount < 1 || !IsAlive(player)) {
    Debug::Log("No checkpoint to load");
    return;
  }
  const Record& r = checkpointDataList[checkpointCount - 1];
  player->respawnWithData(r.data);
  // Records of checkpoint objects carry no snapshots, so the movers stay where they are and only
  // the player goes back.
  if (!r.hasMoverData) return;
  for (std::size_t i = 0; i < moveActionArr.size() && i < r.moverData.size(); ++i)
    if (ISnapshotMover* m = moveActionArr[i]) m->LoadFromData(r.moverData[i]);
}

PlayerData CheckpointManager::GetLastCheckpoint() const {
  if (checkpointCount < 1) return {};
  return checkpointDataList[checkpointCount - 1].data;
}

std::vector<PlayerData> CheckpointManager::records() const {
  std::vector<PlayerData> out;
  for (const Record& r : checkpointDataList) out.push_back(r.data);
  return out;
}

}  // namespace umb
