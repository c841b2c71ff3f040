/*
 * Routes the back button and the back key, polled in Update, to the main menu.
 */
#include "menus/area_select_controller.h"

#include "core/scene_manager.h"
#include "menus/menu_back_key.h"

namespace umb {

void AreaSelectController::OnBackButtonTouched() { SceneManager::Instance().loadMainMenu(); }

void AreaSelectController::Update() {
  if (MenuBackKeyFree()) OnBackButtonTouched();
}

}  // namespace umb
