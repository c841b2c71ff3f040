/*
 * Connects the editor to its online features. Building the hub adds one button per table entry,
 * each calling a handler of the hub scene, and then asks for the sync of completed levels. Sharing
 * is handed to the share flow.
 */
#include "editor/levels/editor_online_part.h"

#include "editor/core/editor_look.h"
#include "editor/levels/editor_function_scene.h"
#include "editor/levels/level_share_flow.h"
#include "online/completed_level_sync.h"
#include "platform/ui/button.h"

namespace umb {

bool EditorOnlinePart::ShareLevel(MyLevelsController* list, int index) {
  LevelShareFlow::OnShareLevelAtIndex(list, index);
  // True means connected, not shared: the flow may still refuse the level or finish later in a
  // callback.
  return true;
}

bool EditorOnlinePart::BuildHubButtons(Transform* panel, EditorFunctionScene* hub) {
  struct Entry {
    const char* name;
    const char* caption;
    Vec2 position;
    Rgba color;
    void (EditorFunctionScene::*touched)();
  };
  // Two lists of everyone's levels side by side under MY LEVELS, this player's downloads below them.
  const Entry entries[] = {
      {"NewLevelsButton", "NEW LEVELS", {-134, -48}, EditorLook::kCyan, &EditorFunctionScene::OnButtonNewLevelTouched},
      {"TopLevelsButton", "TOP LEVELS", {134, -48}, EditorLook::kGreen, &EditorFunctionScene::OnButtonTopLevelTouched},
      {"DownloadedButton", "DOWNLOADED", {0, -136}, EditorLook::kViolet, &EditorFunctionScene::OnButtonSavedTouched},
  };
  for (const Entry& e : entries) {
    Button* b = EditorLook::GlassButton(panel, e.name, e.caption, e.position, {248, 72}, e.color, nullptr, 26);
    // The member pointer is copied because the listener outlives the local table; the hub is held
    // as a raw pointer, so it must exist as long as the buttons can be pressed.
    auto touched = e.touched;
    b->onClick.AddListener([hub, touched] { (hub->*touched)(); });
  }
  CompletedLevelSync::TrySyncCompletedLevels();
  return true;
}

}  // namespace umb
