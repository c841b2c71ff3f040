#pragma once

namespace umb {

/// Registers "Dialogs/ConfirmDialog", "Dialogs/LoadingDialog", "Dialogs/ProgressDialog" and "NotificationDialog".
/// Call once at start-up (again after the registries were cleared).
void RegisterDialogTemplates();

}  // namespace umb
