#include "app/content.h"

#include "core/flow_services.h"
#include "core/placeholder_scenes.h"
#include "editor/core/editor_look.h"
#include "editor/screens/editor_install.h"
#include "level/level_templates.h"
#include "online/online_install.h"
#include "platform/engine/scenes.h"
#include "platform/render/gallery_scene.h"
#include "platform/ui/gallery_ui.h"
#include "play/motion/motion_templates.h"
#include "play/objects/object_templates.h"
#include "play/play_registration.h"
#include "play/ui/level_interface.h"
#include "tools/levelc/runtime/builtin_levels.h"
#include "services/analytics/analytics_helper.h"
#include "services/cloud/install_cloud_save.h"
#include "services/game_center/install_game_services.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_templates.h"
#include "menus/menu_cloud_services.h"
#include "menus/menu_look.h"
#include "menus/menu_scenes.h"
#include "shop/install/economy_install.h"

namespace umb {

namespace {

// The scene flow's reports, which live in a module the flow itself does not know (level files: InstallOnline).
void ConnectSceneFlow() {
  FlowServices::ConnectAnalyticsScene([](const std::string& scene) { AnalyticsHelper::Instance().SetScene(scene); });
}

// The editor's screens wear the menus' look, which lives above the editor.
void ConnectEditorLook() {
  EditorLook::Connect([](const std::string& name, int order) { return MenuLook::Canvas(name, order); },
                      [](GameObject* canvas, Rgba a, Rgba b) { MenuLook::Backdrop(canvas, a, b); },
                      &MenuLook::GlassButton, &MenuLook::BackButton, &MenuLook::GlowText);
}

}  // namespace

void RegisterGameContent() {
  ConnectSceneFlow();
  // A scene with nothing in it, for runs that only need the frame loop.
  Scenes::Register("Boot", [] {});
  RegisterGalleryScene();
  RegisterGalleryUi();

  AudioManager::RegisterTemplate();
  RegisterDialogTemplates();
  InstallGameServices();
  static MenuCloudServices cloudSave;
  InstallCloudSave(&cloudSave);
  InstallEconomy();
  InstallOnline();

  // Level play: fuller play-side templates first, the level module keeps them and adds the rest.
  RegisterPlayTemplates();
  RegisterObjectTemplates();
  RegisterMotionTemplates();
  LevelTemplates::Register();
  RegisterBuiltInLevels();
  RegisterLevelScene();
  RegisterLevelInterface();

  RegisterMenuScenes();
  ConnectEditorLook();
  InstallEditor();

  // Scenes not built yet stand as empty placeholders so the flow between scenes runs end to end.
  RegisterPlaceholderScenes();
}

}  // namespace umb
