#pragma once

namespace umb {

/// Registers the online scenes and dialogs and connects the seams that lower modules offer: level files for
/// the scene flow, the online completion report of the stat trackers, the user-id refresh of the game services.
void InstallOnline();

}  // namespace umb
