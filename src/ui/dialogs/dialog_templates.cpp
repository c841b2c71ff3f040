#include "ui/dialogs/dialog_templates.h"

#include <memory>

#include "core/flow_services.h"
#include "platform/engine/scenes.h"
#include "platform/log/debug.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/loading_dialog.h"
#include "ui/dialogs/notification_controller.h"
#include "ui/dialogs/progress_dialog.h"

namespace umb {

void RegisterDialogTemplates() {
  Templates::Register(ConfirmDialog::kTemplatePath, &ConfirmDialog::BuildTemplate);
  Templates::Register(LoadingDialog::kTemplatePath, &LoadingDialog::BuildTemplate);
  Templates::Register(ProgressDialog::kTemplatePath, &ProgressDialog::BuildTemplate);
  Templates::Register(NotificationController::kTemplatePath, &NotificationController::BuildTemplate);

  FlowServices::ConnectHideAllDialogs([] {
    if (DialogManager* m = DialogManager::Instance()) m->HideAllDialogs();
  });
  FlowServices::ConnectShowNotice([](const std::string& message, std::function<void()> onHidden) {
    ConfirmDialog* d = ConfirmDialog::ShowNotice(message);
    if (!d) {
      Debug::Log("Notice not shown (no dialog template): " + message);
      return;
    }
    // OK answers through the result; the back key closes without one: either way the caller hears once.
    auto once = std::make_shared<std::function<void()>>(std::move(onHidden));
    auto fire = [once] {
      if (*once) std::exchange(*once, nullptr)();
    };
    d->SetResultCallback([fire](bool) { fire(); });
    d->OnDialogDidHide(fire);
  });
  FlowServices::ConnectToast([](const std::string& message) {
    if (NotificationController* toast = NotificationController::ShowNotification(message)) toast->DoShow();
  });
}

}  // namespace umb
