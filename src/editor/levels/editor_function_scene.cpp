#include "editor/levels/editor_function_scene.h"

#include "core/game_config.h"
#include "core/scene_manager.h"
#include "services/analytics/analytics_helper.h"
#include "services/feedback/editor_feedback_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/audio/audio_manager.h"

namespace umb {

namespace {
EditorFunctionScene::OnlinePart& Part() {
  static EditorFunctionScene::OnlinePart part;
  return part;
}
}  // namespace

void EditorFunctionScene::ConnectOnlinePart(OnlinePart part) { Part() = std::move(part); }
const EditorFunctionScene::OnlinePart& EditorFunctionScene::OnlinePartFn() { return Part(); }

void EditorFunctionScene::Start() { AnalyticsHelper::Instance().SetScene("scene_editor_func"); }

void EditorFunctionScene::OnButtonCreateTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_EDIT_LEVEL_LIST);
}

void EditorFunctionScene::OnButtonBackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_MAIN_MENU);
}

void EditorFunctionScene::OnButtonFeedbackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  EditorFeedbackDialog::Show(DialogManager::GetOrCreate());
}

}  // namespace umb
