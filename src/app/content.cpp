/*
 * Connects the subsystems to one service set and fills the global scene and template registries,
 * then undoes both on the way out. Empty slots are filled before the installers run, and the
 * installers get plain pointers or references to what the set holds.
 */
#include "app/content.h"

#include "app/service_set.h"
#include "core/flow_services.h"
#include "core/placeholder_scenes.h"
#include "editor/core/editor_look.h"
#include "editor/levels/editor_online.h"
#include "editor/screens/editor_install.h"
#include "level/level_templates.h"
#include "menus/menu_scenes.h"
#include "online/online_install.h"
#include "platform/engine/scenes.h"
#include "platform/render/gallery_scene.h"
#include "platform/ui/gallery_ui.h"
#include "play/motion/motion_templates.h"
#include "play/objects/object_templates.h"
#include "play/play_registration.h"
#include "play/play_runs.h"
#include "play/ui/level_interface.h"
#include "play/ui/play_boards.h"
#include "services/analytics/play_services.h"
#include "services/cloud/install_cloud_save.h"
#include "services/game_center/install_game_services.h"
#include "shop/shop_purchases.h"
#include "tools/levelc/runtime/builtin_levels.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb {

void RegisterGameContent(ServiceSet& set) {
  // Only empty slots are filled, so a service already in the set is kept. The installers below
  // dereference these pointers, so this has to come first. The backend, game services, sign-in and
  // analytics get no default here.
  if (!set.flow) set.flow = std::make_unique<FlowServices>();
  if (!set.play) set.play = std::make_unique<PlayServices>();
  if (!set.purchases) set.purchases = std::make_unique<PlayPurchases>();
  if (!set.boards) set.boards = std::make_unique<PlayBoards>();
  if (!set.runs) set.runs = std::make_unique<PlayRuns>();
  if (!set.editorLook) set.editorLook = std::make_unique<EditorLook>();
  if (!set.editorOnline) set.editorOnline = std::make_unique<EditorOnline>();
  if (!set.cloudSave) set.cloudSave = std::make_unique<CloudSaveServices>();

  InstallSceneFlow(*set.flow);
  InstallAnalytics(set.analytics, *set.play);
  // A scene with nothing in it, for runs that only need the frame loop.
  Scenes::Register("Boot", [] {});
  RegisterGalleryScene();
  RegisterGalleryUi();

  AudioManager::RegisterTemplate();
  RegisterDialogTemplates();
  // An empty slot arrives here as a null pointer.
  InstallGameServices(set.backend.get(), set.gameServices.get(), set.signIn.get());
  InstallCloudSave(set.cloudSave.get(), set.backend.get());
  InstallShop();
  InstallOnline(set.backend.get());

  // Level play: fuller play-side templates first, the level module keeps them and adds the rest.
  RegisterPlayTemplates();
  RegisterObjectTemplates();
  RegisterMotionTemplates();
  LevelTemplates::Register();
  RegisterBuiltInLevels();
  RegisterLevelScene();
  InstallLevelInterface(*set.purchases);
  InstallPlayBoards(*set.boards);
  InstallPlayRuns(*set.runs);

  // The menus get the same purchases object as the level interface above.
  RegisterMenuScenes(*set.purchases);
  InstallEditor(*set.editorLook, *set.editorOnline);

  // Scenes not built yet stand as empty placeholders so the flow between scenes runs end to end.
  RegisterPlaceholderScenes();
}

// GameApp::Shutdown also calls this after a start that failed before anything was registered, so
// each step has to cope with nothing installed. It runs after the world is reset and before the
// service set is emptied. The editor is detached first and the scene flow last, the opposite of
// their order on install.
void UninstallGameContent() {
  Scenes::Clear();
  Templates::Clear();
  UninstallEditor();
  UninstallPlayBoards();
  UninstallPlayRuns();
  UninstallOnline();
  UninstallCloudSave();
  UninstallGameServices();
  UninstallAnalytics();
  UninstallSceneFlow();
}

}  // namespace umb
