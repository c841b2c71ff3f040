#pragma once

namespace umb {

/// Registers the editor hub "EditorFunctions" and the own-level list "EditLevelSelection".
void RegisterLevelListScenes();

}  // namespace umb
