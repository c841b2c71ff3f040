/*
 * Passes the cloud save's requests on to the level sync and to the main menu; with no menu in the
 * scene the refresh does nothing.
 */
#include "menus/menu_cloud_services.h"

#include "menus/menu_controller.h"
#include "online/completed_level_sync.h"
#include "platform/engine/world.h"

namespace umb {

void MenuCloudServices::TrySyncCompletedLevels() { CompletedLevelSync::TrySyncCompletedLevels(); }

void MenuCloudServices::TryUpdateEditorButton() {
  if (MenuController* menu = FindObjectOfType<MenuController>()) {
    menu->TryUpdateEditorButton();
    menu->UpdateCloudUndoOffer();
  }
}

}  // namespace umb
