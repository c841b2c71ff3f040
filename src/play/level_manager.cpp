/*
 * Binds the player and a tracker chosen by play type, takes automatic checkpoints while the player
 * lives, and runs death as a coroutine that kills, waits, resets the level and then restores the
 * checkpoint. Dialog events stop and restart the time scale, which the respawn wait depends on
 * too. Initialize has to run first, since Update and RespawnPlayer do nothing without a live
 * player.
 */
#include "play/level_manager.h"

#include "core/global_data_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/debug.h"
#include "play/checkpoint_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "play/level_object_hooks.h"
#include "play/map_loader.h"
#include "play/play_events.h"
#include "play/player_controller.h"
#include "play/scene_object_manager.h"
#include "services/analytics/editor_stat_tracker.h"
#include "services/analytics/game_stat_tracker.h"
#include "services/analytics/online_level_stat_tracker.h"

namespace umb {

void LevelManager::Awake() { instance = this; }

void LevelManager::OnEnable() {
  // A second enable must not subscribe again: the new ids would overwrite the old ones, and the
  // first listeners could no longer be removed.
  if (_listening) return;
  DialogManager& dialogs = DialogManager::GetOrCreate();
  // The listeners look the manager up when called instead of capturing this, so an event that
  // arrives after its destruction finds null and does nothing.
  _dialogListeners[0] = dialogs.OnEventDialogShow().AddListener([] {
    if (LevelManager* lm = LevelManager::instance) lm->OnDialogShown();
  });
  _dialogListeners[1] = dialogs.OnEventDialogHide().AddListener([] {
    if (LevelManager* lm = LevelManager::instance; lm && DialogManager::Instance())
      lm->OnDialogHidden(DialogManager::Instance()->DialogCount());
  });
  _dialogListeners[2] = dialogs.OnEventDialogBeginHide().AddListener([] {
    if (LevelManager* lm = LevelManager::instance; lm && DialogManager::Instance())
      lm->OnDialogBeginHide(DialogManager::Instance()->DialogCount());
  });
  _listening = true;
}

void LevelManager::OnDisable() {
  if (!_listening) return;
  _listening = false;
  // Instance is used here rather than GetOrCreate, so that disabling does not create a dialog
  // manager just to unsubscribe from it.
  DialogManager* dialogs = DialogManager::Instance();
  if (!NotDestroyed(dialogs)) return;
  dialogs->OnEventDialogShow().RemoveListener(_dialogListeners[0]);
  dialogs->OnEventDialogHide().RemoveListener(_dialogListeners[1]);
  dialogs->OnEventDialogBeginHide().RemoveListener(_dialogListeners[2]);
}

void LevelManager::OnDestroy() {
  // Another manager may have taken the slot in its own Awake, and that one must stay registered.
  if (instance == this) instance = nullptr;
}

void LevelManager::Initialize(GameObject* playerObj, MapLoader* map) {
  gravityChanger = map ? map->GravityTimer() : nullptr;
  player = playerObj ? playerObj->GetComponent<PlayerController>() : nullptr;
  CheckpointManager::GetInstance().Setup(player, checkpointMarker);
  switch (GlobalDataManager::Instance().PlayType) {
    case LevelPlayType::Normal: _tracker = gameObject()->AddComponent<GameStatTracker>(); break;
    case LevelPlayType::Editor: _tracker = gameObject()->AddComponent<EditorStatTracker>(); break;
    case LevelPlayType::Online: _tracker = gameObject()->AddComponent<OnlineLevelStatTracker>(); break;
  }
  if (_tracker) _tracker->Map = map;
}

void LevelManager::Update() {
  if (!IsAlive(player)) return;
  currTime += Time::deltaTime();
  // The timer runs on past minTime while the player is in the air or has a parent. With minTime 5,
  // a player who lands on unparented ground at 6.2 seconds gets the checkpoint then, and the count
  // restarts from 0.
  if (currTime >= minTime && player->IsInGround() && !player->transform()->parent()) {
    CheckpointManager::GetInstance().AddCheckpoint(false);
    currTime = 0;
  }
}

void LevelManager::RespawnPlayer(int enemyIndex) {
  if (!IsAlive(player)) return;
  // One death at a time (two hazards in one step must not count twice), and none after the goal: the win
  // animation would be cut off and the next level never loaded.
  if (_respawning || player->isDead || player->_didGoal) return;
  _respawning = true;
  StartCoroutine(RespawnRoutine(enemyIndex));
}

Routine LevelManager::RespawnRoutine(int enemyIndex) {
  for (ISensorArmed* sensor : FindObjectsOfType<ISensorArmed>(true)) sensor->Disarm();
  // Read before dead() runs, so the effect's place does not depend on what dying does to the
  // player's transform.
  Vec3 at = player->transform()->position();
  Vec3 rot = player->transform()->eulerAngles();
  if (GameObject* fx = Templates::Instantiate(deathParticle)) {
    fx->transform()->setPosition(at);
    fx->transform()->setEulerAngles(rot);
  }
  player->dead(enemyIndex);
  co_await WaitForSeconds{respawnDelay};
  UpdateAttempTextPosition();
  // Objects return to their start before the checkpoint loads; in the other order the reset could
  // overwrite what the checkpoint had just restored.
  if (SceneObjectManager* registry = SceneObjectManager::Existing()) registry->DoReset();
  CheckpointManager::GetInstance().LoadLastCheckPoint();
  CreateRespawnEffectAtPlayerPosition();
  if (_tracker) _tracker->TrackLevelStart();
  // Cleared before the event, so a listener that causes another death is not turned away by the
  // guard in RespawnPlayer.
  _respawning = false;
  PlayEvents::playerRespawned().Invoke();
}

void LevelManager::CreateRespawnEffectAtPlayerPosition() {
  if (!IsAlive(player)) return;
  if (GameObject* fx = Templates::Instantiate(respawnParticle)) {
    fx->transform()->setPosition(player->transform()->position());
    fx->transform()->setEulerAngles(player->transform()->eulerAngles());
  }
}

void LevelManager::UpdateAttempTextPosition() {
  auto& checkpoints = CheckpointManager::GetInstance();
  MapLoader* map = MapLoader::instance;
  if (!checkpoints.HasCheckpoint() || !NotDestroyed(map)) return;
  map->UpdateAttempPosition(checkpoints.GetLastCheckpoint().position, false, 1);
}

void LevelManager::OnDialogShown() { Time::setTimeScale(0); }

void LevelManager::OnDialogHidden(int remaining) {
  if (remaining <= 0) Time::setTimeScale(1);
}

void LevelManager::OnDialogBeginHide(int remaining) {
  // The limit is one higher than in OnDialogHidden: time restarts as soon as the last counted
  // dialog starts to leave, while a count of 2 keeps it stopped.
  if (remaining <= 1) Time::setTimeScale(1);
}

}  // namespace umb
