#pragma once
// The editor benchmarks' shared world: a headless editor scene over a temporary store, and the big level.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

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

// 16,000 objects of eleven kinds above a 500 x 200 area of walls (60 % of its cells), every tenth one moving.
inline std::string BigStoredLevel(int objects = 16000) {
  MapDocument doc;
  const int kinds[] = {4, 5, 7, 9, 10, 11, 18, 19, 22, 24, 25};
  for (int i = 0; i < objects; ++i) {
    ObjectEntry e;
    e.type = kinds[i % 11];
    e.tile = {i % 500, 200 + i / 500};
    e.tid = e.tile.x * 10000 + e.tile.y;
    e.scale = {1, 1};
    e.size = {1, 1};
    doc.objects.push_back(e);
  }
  TileMapEntry t{0, 499, 0, 199, {}, {}};
  t.data = TileMapText::Encode(0, 499, 0, 199, [](int x, int y) {
    return (x * 7 + y * 3) % 5 < 3 ? TileData::FromWall((x + y) % 3, false, false, 0).ToWord() : TileData::kEmptyWord;
  });
  doc.tilemaps.push_back(t);
  return LevelDocumentCodec::Encode(MapDocumentToJson(doc));
}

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
