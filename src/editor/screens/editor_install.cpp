#include "editor/screens/editor_install.h"

#include <memory>

#include "editor/core/upload_level_file_store.h"
#include "editor/core/level_file_store.h"
#include "editor/levels/editor_online_part.h"
#include "editor/screens/editor_scene.h"
#include "editor/screens/editor_templates.h"

namespace umb {

void InstallEditor() {
  LevelFileStore::Connect(std::make_shared<UploadLevelFileStore>());
  EditorOnlinePart::Install();
  RegisterEditorTemplates();
  RegisterEditorScenes();
}

}  // namespace umb
