#include "editor/levels/editor_online_part.h"

#include "editor/core/editor_look.h"
#include "editor/levels/editor_function_scene.h"
#include "editor/levels/level_share_flow.h"
#include "editor/levels/my_levels_controller.h"
#include "online/completed_level_sync.h"
#include "platform/ui/button.h"

namespace umb {

void EditorOnlinePart::Install() {
  EditorFunctionScene::ConnectOnlinePart(&EditorOnlinePart::BuildHubButtons);
  MyLevelsController::ConnectShare(&LevelShareFlow::OnShareLevelAtIndex);
}

void EditorOnlinePart::BuildHubButtons(Transform* panel, EditorFunctionScene* hub) {
  struct Entry {
    const char* name;
    const char* caption;
    float x;
    Rgba color;
    void (EditorFunctionScene::*touched)();
  };
  const Entry entries[] = {
      {"NewLevelsButton", "NEW LEVELS", -176, EditorLook::kCyan, &EditorFunctionScene::OnButtonNewLevelTouched},
      {"TopLevelsButton", "TOP LEVELS", 0, EditorLook::kGreen, &EditorFunctionScene::OnButtonTopLevelTouched},
      {"DownloadedButton", "DOWNLOADED", 176, EditorLook::kViolet, &EditorFunctionScene::OnButtonSavedTouched},
  };
  for (const Entry& e : entries) {
    Button* b = EditorLook::GlassButton(panel, e.name, e.caption, {e.x, -50}, {168, 76}, e.color, nullptr, 22);
    auto touched = e.touched;
    b->onClick.AddListener([hub, touched] { (hub->*touched)(); });
  }
  CompletedLevelSync::TrySyncCompletedLevels();
}

}  // namespace umb
