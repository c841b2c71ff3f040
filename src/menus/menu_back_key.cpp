#include "menus/menu_back_key.h"

#include "platform/input/input.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/loading_dialog_controller.h"

namespace umb {

bool MenuBackKeyFree() {
  if (!Input::backKeyPressed() || LoadingDialogController::LiveCount() > 0) return false;
  // An open dialog closes on that key itself; the screen behind it stays.
  DialogManager* m = DialogManager::Instance();
  return !(m && m->DialogCount() > 0);
}

}  // namespace umb
