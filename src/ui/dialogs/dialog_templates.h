#pragma once

namespace umb {

/// Registers "Dialogs/ConfirmDialog", "Dialogs/LoadingDialog", "Dialogs/ProgressDialog" and "NotificationDialog",
/// and connects the scene flow's dialog seams: hiding every dialog on a scene change, the notice dialog and
/// the toast. Call once at start-up (again after the registries were cleared).
void RegisterDialogTemplates();

}  // namespace umb
