/*
 * Plugs the editor into the game by installing its look, online part and level file store and
 * registering its templates and scenes; UninstallEditor sets the first three back to null.
 */
#include "editor/screens/editor_install.h"

#include <memory>

#include "editor/core/editor_look.h"
#include "editor/core/level_file_store.h"
#include "editor/core/upload_level_file_store.h"
#include "editor/levels/editor_online.h"
#include "editor/screens/editor_scene.h"
#include "editor/screens/editor_templates.h"

namespace umb {

void InstallEditor(EditorLook& look, EditorOnline& online) {
  EditorLook::Install(&look);
  EditorOnline::Install(&online);
  LevelFileStore::Connect(std::make_shared<UploadLevelFileStore>());
  RegisterEditorTemplates();
  RegisterEditorScenes();
}

void UninstallEditor() {
  EditorLook::Install(nullptr);
  EditorOnline::Install(nullptr);
  LevelFileStore::Connect(nullptr);
}

}  // namespace umb
