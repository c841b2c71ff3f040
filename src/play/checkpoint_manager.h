#pragma once
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "play/move_by_data.h"
#include "play/player_data.h"

namespace umb {

class PlayerController;
class CheckPoint;
class ISnapshotMover;

/// The checkpoint records of the running level (record 0 is the level start), the waypoint-mover snapshots
/// that go with them and the markers of automatic checkpoints. One instance for the whole run.
class CheckpointManager {
 public:
  static constexpr int MAX_SAVE_CHECKPOINT = 20;
  static constexpr int REMOVE_INDEX = 1;
  static constexpr int kMarkerCount = 20;

  static CheckpointManager& GetInstance();

  /// The bought checkpoint system is on for this level.
  bool Enabled = false;

  /// Prepares a level: clears everything, collects the waypoint movers, makes the markers, records the start.
  void Setup(PlayerController* controller, const std::string& markerTemplate);
  void Reset();
  /// Drops every pointer into the scene (called when a scene unloads; the scene destroys the objects).
  void ForgetSceneObjects();
  /// Automatic (force false) or manual record at the player's position.
  void AddCheckpoint(bool force);
  void AddCheckPointObject(CheckPoint* checkPoint);
  void RemoveCheckpoint();
  /// Puts the player and the waypoint movers back to the last record.
  void LoadLastCheckPoint();
  /// Record checkpointCount - 1; a default record when there is none.
  PlayerData GetLastCheckpoint() const;
  bool HasCheckpoint() const { return checkpointCount > 0; }
  int GetCheckpointCount() const { return checkpointCount; }

  std::vector<PlayerData> records() const;
  const std::vector<Ref<GameObject>>& markers() const { return checkpointObjects; }
  const std::vector<Ref<GameObject>>& spareMarkers() const { return inactiveCheckpointObjects; }
  PlayerController* Player() const { return player; }

 private:
  CheckpointManager() = default;
  GameObject* TakeMarker();
  void DropOverflow();

  /// A record with what was taken with it: the waypoint movers' snapshots (none for records of checkpoint
  /// objects: those movers keep their state on restore) and its marker (none for checkpoint objects).
  struct Record {
    PlayerData data;
    bool hasMoverData = false;
    std::vector<MoveByData> moverData;  // in the order of moveActionArr
    Ref<GameObject> marker;
  };
  void Append(Record record);

  std::vector<Ref<GameObject>> checkpointObjects;
  std::vector<Ref<GameObject>> inactiveCheckpointObjects;
  std::vector<Record> checkpointDataList;
  int checkpointCount = 0;
  std::vector<Ref<ISnapshotMover>> moveActionArr;
  Ref<PlayerController> player;
};

}  // namespace umb
