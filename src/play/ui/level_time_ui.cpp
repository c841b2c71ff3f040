/*
 * Shows the player's game time as formatted text, or zero once the player is unset or destroyed.
 */
#include "play/ui/level_time_ui.h"

#include "core/time_helper.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "play/player_controller.h"

namespace umb {

void LevelTimeUi::Refresh() {
  if (_timeText) _timeText->SetText(TimeHelper::formatTime(IsAlive(_player) ? _player->gameTime : 0));
}

}  // namespace umb
