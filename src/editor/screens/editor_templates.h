#pragma once

namespace umb {

/// Registers the editor's object templates ("Editor/MoveTrigger", "Editor/PathLine", "Editor/Connector",
/// "Editor/MoveDot", "Editor/LightIcon") and its windows ("Dialogs/EditorOptionDialog",
/// "Dialogs/MyLevelInfoDialog").
void RegisterEditorTemplates();

}  // namespace umb
