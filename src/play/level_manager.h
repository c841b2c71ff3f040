#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace umb {

class PlayerController;
class MapLoader;
class StatTracker;
class IGravityTimer;

/// Runs the level: death and respawn, the periodic automatic checkpoint, and game time under dialogs.
class LevelManager : public Component {
 public:
  static inline LevelManager* instance = nullptr;

  std::string deathParticle = "Play/DeathEffect";
  std::string respawnParticle = "Play/RespawnEffect";
  std::string checkpointMarker = "Play/CheckpointMarker";
  float respawnDelay = 0.5f;
  IGravityTimer* gravityChanger = nullptr;
  Ref<PlayerController> player;
  float minTime = 5;
  float currTime = 0;

  StatTracker* Tracker() const { return _tracker; }

  void Initialize(GameObject* playerObj, MapLoader* map);
  /// Death of the player, then respawn at the last checkpoint after respawnDelay of game time.
  void RespawnPlayer(int enemyIndex);
  void CreateRespawnEffectAtPlayerPosition();
  void UpdateAttempTextPosition();

  // The dialog manager's events; `remaining` counts the dialogs still shown.
  void OnDialogShown();
  void OnDialogHidden(int remaining);
  void OnDialogBeginHide(int remaining);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine RespawnRoutine(int enemyIndex);
  StatTracker* _tracker = nullptr;
  bool _respawning = false;
  // Listener ids on the dialog manager's events (show, hide, begin hide).
  std::uint64_t _dialogListeners[3] = {0, 0, 0};
  bool _listening = false;
};

}  // namespace umb
