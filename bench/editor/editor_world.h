#pragma once
// The editor benchmarks' shared world: a headless editor scene over a temporary store, and the big level.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/bench_level.h"
#include "core/game_config.h"
#include "editor/core/editor_look.h"
#include "editor/core/level_file_store.h"
#include "editor/levels/editor_online.h"
#include "editor/screens/editor_install.h"
#include "level/level_document_codec.h"
#include "level/level_templates.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/files/data_folder.h"
#include "platform/physics/physics_system.h"
#include "play/motion/motion_templates.h"
#include "play/objects/object_templates.h"
#include "play/play_registration.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb::bench {

using Clock = std::chrono::steady_clock;
inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline constexpr const char* kLevelId = "bench-level";

/// A headless editor scene over a store and a level folder in a temporary directory.
class EditorWorld {
 public:
  EditorWorld() : _root(std::filesystem::temp_directory_path() / "umb-editor-bench") {
    std::filesystem::remove_all(_root);
    UserDefault::OpenIn(_root);
    DataFolder::UseProfile(_root / "levels");
    _folder = std::make_unique<DataFolder>(_root / "levels");
    PhysicsSystem::Current();
    Scenes::Clear();
    Templates::Clear();
    RegisterDialogTemplates();
    AudioManager::RegisterTemplate();
    RegisterPlayTemplates();
    RegisterObjectTemplates();
    RegisterMotionTemplates();
    LevelTemplates::Register();
    InstallEditor(_look, _online);
  }
  ~EditorWorld() {
    Engine::Instance().ResetWorld();
    UninstallEditor();
    UserDefault::Close();
    std::filesystem::remove_all(_root);
  }
  void Save(const std::string& text) { _folder->WriteAtomic(kLevelId, text); }
  /// The editor scene on an empty level.
  void Open() {
    Engine::Instance().ResetWorld();
    UserDefault::SetCurrentEditLevelId("empty");
    Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDIT_LEVEL));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Step();
  }
  static void Step() { Engine::Instance().Step(1.0f / 60); }

 private:
  std::filesystem::path _root;
  std::unique_ptr<DataFolder> _folder;
  EditorLook _look;
  EditorOnline _online;  // the editor alone: no online lists, no sharing
};

}  // namespace umb::bench
