#include "ui/dialogs/dialog_flow_services.h"

#include <memory>
#include <utility>

#include "platform/log/debug.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/notification_controller.h"

namespace umb {

bool DialogFlowServices::HideAllDialogs() {
  if (DialogManager* m = DialogManager::Instance()) m->HideAllDialogs();
  return true;
}

bool DialogFlowServices::ShowNotice(const std::string& message, std::function<void()> onHidden) {
  ConfirmDialog* d = ConfirmDialog::ShowNotice(message);
  if (!d) {
    // The caller goes on by itself rather than wait for a close that cannot come.
    Debug::Log("Notice not shown (no dialog template): " + message);
    return false;
  }
  // OK answers through the result; the back key closes without one: either way the caller hears once.
  auto once = std::make_shared<std::function<void()>>(std::move(onHidden));
  auto fire = [once] {
    if (*once) std::exchange(*once, nullptr)();
  };
  d->SetResultCallback([fire](bool) { fire(); });
  d->OnDialogDidHide(fire);
  return true;
}

void DialogFlowServices::ShowToast(const std::string& message) {
  if (NotificationController* toast = NotificationController::ShowNotification(message)) toast->DoShow();
}

}  // namespace umb
