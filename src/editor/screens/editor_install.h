#pragma once

namespace umb {

class EditorLook;
class EditorOnline;

/// The level editor's part of start-up: its scenes and templates, its level files through the game's level
/// file manager, the look its screens wear and the online part of its hub and level list (`look` and `online`
/// must live until UninstallEditor).
void InstallEditor(EditorLook& look, EditorOnline& online);
void UninstallEditor();

}  // namespace umb
