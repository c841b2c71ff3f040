/*
 * Hands two requests on, one to the completed-level sync and one to the world's menu controller,
 * which is skipped when none exists.
 */
#include "app/app_cloud_save_services.h"

#include "menus/menu_controller.h"
#include "online/completed_level_sync.h"
#include "platform/engine/world.h"

namespace umb {

void AppCloudSaveServices::TrySyncCompletedLevels() { CompletedLevelSync::TrySyncCompletedLevels(); }

void AppCloudSaveServices::TryUpdateEditorButton() {
  if (MenuController* menu = FindObjectOfType<MenuController>()) {
    menu->TryUpdateEditorButton();
    menu->UpdateCloudUndoOffer();
  }
}

}  // namespace umb
