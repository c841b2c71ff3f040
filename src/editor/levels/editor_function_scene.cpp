/*
 * Handles the buttons of the editor hub: each handler plays the click sound, then loads another
 * scene or opens the feedback dialog. The three shared-level lists go through one helper and one
 * scene, told apart by a value left in GlobalDataManager.
 */
#include "editor/levels/editor_function_scene.h"

#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/scene_manager.h"
#include "online/upload_manager.h"
#include "services/analytics/analytics_helper.h"
#include "services/feedback/editor_feedback_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/audio/audio_manager.h"

namespace umb {

void EditorFunctionScene::Start() { AnalyticsHelper::Instance().SetScene("scene_editor_func"); }

void EditorFunctionScene::OnButtonCreateTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_EDIT_LEVEL_LIST);
}

namespace {
void OpenBrowser(LevelListType list) {
  AudioManager::playSound(SoundType::CLICK);
  // loadScene is given only a scene name, so the wanted list travels in this global and is set
  // before the load is requested.
  GlobalDataManager::Instance().LevelType = list;
  SceneManager::Instance().loadScene(GameConfig::SCENE_ONLINE_LEVEL_LIST);
}
}  // namespace

void EditorFunctionScene::OnButtonSavedTouched() { OpenBrowser(LevelListType::MyDownloadLevels); }
void EditorFunctionScene::OnButtonNewLevelTouched() { OpenBrowser(LevelListType::TopNew); }
void EditorFunctionScene::OnButtonTopLevelTouched() { OpenBrowser(LevelListType::TopDownload); }

void EditorFunctionScene::OnButtonBackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_MAIN_MENU);
  // Only the way back to the main menu releases the UploadManager; moving on to the level lists
  // leaves it in place.
  UploadManager::Release();
}

void EditorFunctionScene::OnButtonFeedbackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  EditorFeedbackDialog::Show(DialogManager::GetOrCreate());
}

}  // namespace umb
