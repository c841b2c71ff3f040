#pragma once

namespace umb {

/// The level editor's part of start-up: its scenes and templates, and its level files through the game's level
/// file manager.
void InstallEditor();

}  // namespace umb
