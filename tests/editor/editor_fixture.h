#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/flow_services.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "editor/core/editor_history.h"
#include "editor/core/editor_look.h"
#include "editor/levels/editor_online_part.h"
#include "editor/core/editor_manager.h"
#include "editor/core/level_file_store.h"
#include "editor/palette/tile_item_object.h"
#include "editor/palette/tile_page_view.h"
#include "editor/screens/editor_install.h"
#include "editor/screens/level_editor.h"
#include "editor/tools/editor_select_comp.h"
#include "editor/tools/tile_editor_controller.h"
#include "editor/touch/touch_manager.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "online/upload_manager.h"
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/files/data_folder.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/log/debug.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/segmented_control.h"
#include "platform_files/temp_dir.h"
#include "play/motion/motion_templates.h"
#include "play/objects/object_templates.h"
#include "play/play_registration.h"
#include "support/fake_services.h"
#include "support/ui_touch.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_flow_services.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb::test {

/// The real editor scene, headless, at 1280 x 720, with a fresh store and level folder. World touches go
/// through the engine's input script (the same path as a scripted finger in the game); interface taps go
/// through the event system.
class EditorFixture : public ::testing::Test {
 protected:
  static constexpr const char* kLevelId = "0123456789abcdef0123456789abcdef638000000000000000";

  void SetUp() override {
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
    // The level files live in the profile folder, where the game's level file manager keeps them.
    ASSERT_TRUE(DataFolder::UseProfile(_dir.path() / "levels"));
    _folder = std::make_unique<DataFolder>(_dir.path() / "levels");
    _listener = Debug::AddListener([this](std::string_view line) { lines.emplace_back(line); });
    Engine& e = Engine::Instance();
    e.ResetWorld();
    TweenManager::Instance().KillAll();
    Physics2D::setGravity({0, -9.81f});
    PhysicsSystem::Current();
    if (!e.GetSystem<TweenSystem>()) e.AddSystem(std::make_unique<TweenSystem>());
    _input = e.GetSystem<InputSystem>();
    if (!_input) _input = e.AddSystem(std::make_unique<InputSystem>(false));
    if (!e.GetSystem<EventSystem>()) e.AddSystem(std::make_unique<EventSystem>());
    Input::Reset();
    _input->SetScript(InputScript());
    Screen::SetSize(1280, 720);
    Scenes::Clear();
    Templates::Clear();
    flow.rest = &_dialogs;
    // The editor's test play reads its level file as the game's flow does.
    flow.readLevelFile = [](const std::string& name) { return UploadManager::ReadFile(name); };
    InstallSceneFlow(flow);
    RegisterDialogTemplates();
    AudioManager::RegisterTemplate();
    RegisterPlayTemplates();
    RegisterObjectTemplates();
    RegisterMotionTemplates();
    LevelTemplates::Register();
    InstallEditor(_look, online);
    EditorHistory::Instance().Clear();
    Time::setTimeScale(1);
  }

  void TearDown() override {
    Engine::Instance().ResetWorld();
    EditorHistory::WaitForBackground();
    TweenManager::Instance().KillAll();
    Scenes::Clear();
    Templates::Clear();
    UninstallSceneFlow();
    UninstallEditor();
    Debug::RemoveListener(_listener);
    UserDefault::Close();
  }

  /// Opens the editor on `levelId` (as the level list does) and runs its first frames.
  void OpenEditor(const std::string& levelId = kLevelId) {
    UserDefault::SetCurrentEditLevelId(levelId);
    ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDIT_LEVEL)));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(3);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60);
  }

  static EditorManager* Manager() { return EditorManager::Instance(); }
  static TileEditorController* Controller() { return FindObjectOfType<TileEditorController>(); }
  static EditorSelectComp* Select() { return FindObjectOfType<EditorSelectComp>(); }
  static LevelEditor* Screen_() { return FindObjectOfType<LevelEditor>(); }
  static GameObject* Find(const std::string& name) { return GameObject::Find(name); }
  static void Tap(GameObject* element) {
    TapElement(element);
    Frames(1);
  }

  /// The centre of a cell on the screen.
  static Vec2 CellOnScreen(Vec2i cell) {
    Vec3 w = Manager()->Loader()->GetWorldPos2(cell);
    Vec3 s = Camera::main()->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  static Vec2 WorldOnScreen(Vec2 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }

  // The scripted finger: actions at frames counted from the next one.
  void Finger(const std::vector<std::pair<int, std::string>>& actions, int extraFrames = 2) {
    InputScript s;
    long long base = Time::frameCount() + 1;
    int last = 0;
    for (const auto& [offset, line] : actions) {
      InputScript one = InputScript::Parse("1 " + line);
      for (const auto& a : one.ActionsAt(1)) {
        long long f = base + offset;
        switch (a.kind) {
          case InputScript::Kind::Down: s.AddDown(f, a.position); break;
          case InputScript::Kind::Up: s.AddUp(f); break;
          case InputScript::Kind::Move: s.AddMove(f, *a.position); break;
          case InputScript::Kind::KeyPress: s.AddKey(f, a.key); break;
          case InputScript::Kind::Wheel: s.AddWheel(f, a.position->y); break;
          case InputScript::Kind::ButtonDown: s.AddButton(f, static_cast<int>(a.position->x), true); break;
          case InputScript::Kind::ButtonUp: s.AddButton(f, static_cast<int>(a.position->x), false); break;
          default: break;
        }
      }
      last = std::max(last, offset);
    }
    _input->SetScript(s);
    Frames(last + 1 + extraFrames);
  }
  static std::string At(Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  /// A tap of the finger on a screen point.
  void TapAt(Vec2 p) { Finger({{0, "down " + At(p)}, {2, "up"}}); }
  /// A long press on `from`, then a drag through `points`, then the release.
  void Stroke(Vec2 from, const std::vector<Vec2>& points) {
    std::vector<std::pair<int, std::string>> a{{0, "down " + At(from)}};
    int f = 66;  // past the one-second hold
    for (Vec2 p : points) a.push_back({f += 3, "move " + At(p)});
    a.push_back({f + 3, "up"});
    Finger(a);
  }

  /// Chooses a palette tab and an item of it (by kind) in the draw tool, through the screen's controls.
  void ChooseItem(int tab, ObjectType type) {
    Screen_()->_tabController->SetSelectedIndex(tab, true);
    Frames(1);
    for (TileItemObject* item : Screen_()->_pageView->ActiveItems())
      if (item->Data() && item->Data()->Type == type) {
        Screen_()->_pageView->OnTouchItem(item);
        Frames(1);
        return;
      }
    FAIL() << "no palette item of kind " << static_cast<int>(type);
  }
  void ChooseTool(int tool) {
    Screen_()->_toolSegment->SetSelectedIndex(tool, true);
    Frames(1);
  }
  /// Draws an item into a cell through the manager (tests of the tools use the finger instead).
  std::shared_ptr<LevelObjectData> Place(ObjectType type, Vec2i cell, int index = 0) {
    const TileItemData* item = Manager()->Config().FindItemDataWithType(type, index);
    EXPECT_NE(item, nullptr);
    Manager()->Draw(Manager()->Loader()->GetWorldPos2(cell), *item, false, false, 0);
    for (const auto& o : Manager()->Objects())
      if (o->Tile == cell && o->Config.Type == type) return o;
    return nullptr;
  }
  std::string SavedText() { return _folder->Read(kLevelId).value_or(std::string()); }

  TempDir _dir;
  std::unique_ptr<DataFolder> _folder;
  InputSystem* _input = nullptr;
  std::vector<std::string> lines;
  /// The scene flow: the real dialogs, the level files of the game's level file manager.
  FakeFlowServices flow;
  /// The hub's online lists and sharing, as the game wires them.
  EditorOnlinePart online;

 private:
  DialogFlowServices _dialogs;
  EditorLook _look;  // the editor's own plain look; the menus' look is the app's
  Debug::ListenerId _listener = 0;
};

}  // namespace umb::test
