#include "editor/screens/editor_install.h"

#include <memory>

#include "editor/core/folder_level_file_store.h"
#include "editor/core/level_file_store.h"
#include "editor/screens/editor_scene.h"
#include "editor/screens/editor_templates.h"

namespace umb {

void InstallEditor() {
  if (!LevelFileStore::Get()) LevelFileStore::Connect(std::make_shared<FolderLevelFileStore>());
  RegisterEditorTemplates();
  RegisterEditorScenes();
}

}  // namespace umb
