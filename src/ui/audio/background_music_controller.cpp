/*
 * Publishes the last controller to wake as the shared instance and keeps its object across scene
 * loads.
 */
#include "ui/audio/background_music_controller.h"

#include "platform/engine/game_object.h"

namespace umb {

void BackgroundMusicController::Awake() {
  _instance = this;
  DontDestroyOnLoad(gameObject());
}

void BackgroundMusicController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

}  // namespace umb
