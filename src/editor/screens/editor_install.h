#pragma once

namespace umb {

/// The level editor's part of start-up: its scenes and templates, and its level files in the profile folder
/// (until the game's level file manager takes them over).
void InstallEditor();

}  // namespace umb
