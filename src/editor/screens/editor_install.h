#pragma once

namespace umb {

class EditorLook;

/// The level editor's part of start-up: its scenes and templates, its level files through the game's level
/// file manager, and the look its screens wear (`look` must live until UninstallEditor).
void InstallEditor(EditorLook& look);
void UninstallEditor();

}  // namespace umb
