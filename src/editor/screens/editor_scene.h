#pragma once

namespace umb {

/// Registers the editor "EditorScene1", the editor hub "EditorFunctions" and the own-level list
/// "EditLevelSelection".
void RegisterEditorScenes();

}  // namespace umb
