#include "app/content.h"

#include "core/placeholder_scenes.h"
#include "level/level_templates.h"
#include "platform/engine/scenes.h"
#include "platform/render/gallery_scene.h"
#include "platform/ui/gallery_ui.h"
#include "play/motion/motion_templates.h"
#include "play/objects/object_templates.h"
#include "play/play_registration.h"
#include "play/ui/level_interface.h"
#include "tools/levelc/runtime/builtin_levels.h"
#include "services/game_center/install_game_services.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/menus/menu_scenes.h"
#include "ui/shop/install/economy_install.h"

namespace umb {

void RegisterGameContent() {
  // A scene with nothing in it, for runs that only need the frame loop.
  Scenes::Register("Boot", [] {});
  RegisterGalleryScene();
  RegisterGalleryUi();

  AudioManager::RegisterTemplate();
  RegisterDialogTemplates();
  InstallGameServices();
  InstallEconomy();

  // Level play: fuller play-side templates first, the level module keeps them and adds the rest.
  RegisterPlayTemplates();
  RegisterObjectTemplates();
  RegisterMotionTemplates();
  LevelTemplates::Register();
  RegisterBuiltInLevels();
  RegisterLevelScene();
  RegisterLevelInterface();

  RegisterMenuScenes();

  // Scenes not built yet stand as empty placeholders so the flow between scenes runs end to end.
  RegisterPlaceholderScenes();
}

}  // namespace umb
