/*
 * Ties the template path of each dialog and of the toast to the static function that builds its
 * object tree, so it has to run before the first of them is requested.
 */
#include "ui/dialogs/dialog_templates.h"

#include "platform/engine/scenes.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/loading_dialog.h"
#include "ui/dialogs/notification_controller.h"
#include "ui/dialogs/progress_dialog.h"

namespace umb {

void RegisterDialogTemplates() {
  Templates::Register(ConfirmDialog::kTemplatePath, &ConfirmDialog::BuildTemplate);
  Templates::Register(LoadingDialog::kTemplatePath, &LoadingDialog::BuildTemplate);
  Templates::Register(ProgressDialog::kTemplatePath, &ProgressDialog::BuildTemplate);
  Templates::Register(NotificationController::kTemplatePath, &NotificationController::BuildTemplate);
}

}  // namespace umb
