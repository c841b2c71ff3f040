/*
 * Fills the pause panel for the kind of level being played. An online level shows its id and the
 * back button; another level shows its number with home and level list instead. Enabling the panel
 * moves the selection to the resume button, and disabling it gives the selection up again.
 */
#include "play/ui/pause_ui_controller.h"

#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace umb {

void PauseUiController::Initialize() {
  auto& g = GlobalDataManager::Instance();
  bool online = g.IsOnlineLevel();
  if (_levelIdText) {
    _levelIdText->gameObject()->SetActive(online);
    if (online) _levelIdText->SetText("ID: " + g.CurrentLevelId);
  }
  if (levelCountText) {
    levelCountText->gameObject()->SetActive(!online);
    // The stored index counts from zero: 0 reads as LEVEL 1.
    if (!online)
      levelCountText->SetText("LEVEL " + std::to_string(UserDefault::getCurrentLevel() + 1) + " OF " +
                              std::to_string(GameConfig::MAX_LEVELS));
  }
  if (IsAlive(_btnBack)) _btnBack->SetActive(online);
  if (IsAlive(_btnHome)) _btnHome->SetActive(!online);
  if (IsAlive(_btnLevels)) _btnLevels->SetActive(!online);
}

void PauseUiController::OnEnable() {
  EventSystem* es = EventSystem::current();
  if (es && IsAlive(_btnResume)) es->SetSelected(_btnResume, false);
}

void PauseUiController::OnDisable() {
  // A hidden panel keeps no focus: Enter must not press a button nobody sees.
  EventSystem* es = EventSystem::current();
  GameObject* s = es ? es->selected() : nullptr;
  // Only a selection inside this panel is dropped.
  if (s && s->transform()->IsChildOf(transform())) es->SetSelected(nullptr);
}

}  // namespace umb
