#pragma once

namespace umb {

class Backend;

/// Registers the online scenes and dialogs; the online managers (AuthManager, FunctionManager, UploadManager)
/// talk to `backend` (null: every call fails as offline), which must live until the next call or
/// UninstallOnline. What the online client offers lower modules (level files, the completion report, the user-id
/// refresh, the win dialog's board and race, the boards of won built-in runs) the app wires into its service set.
void InstallOnline(Backend* backend);
void UninstallOnline();
/// Switches the online managers to `backend` alone (InstallOnline does this after registering).
void UseOnlineBackend(Backend* backend);
/// The backend InstallOnline was given, or null.
Backend* OnlineBackend();

}  // namespace umb
