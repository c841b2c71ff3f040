/*
 * Plays a level from an input script at a fixed 60 steps a second and reports the outcome, the
 * deaths and two hashes by which runs can be compared. Install sets up the engine's systems, the
 * progress store and the templates once per process; each play then resets the shared state,
 * states what to play, loads the level scene and steps until a win, a death, a stop or the frame
 * limit. Levels given by the caller take the place of the built-in ones of the same number, both
 * for playing and for lookups.
 */
#include "tools/replay/level_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "level/level_templates.h"
#include "persistence/user_default.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/files/data_folder.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/engine/world.h"
#include "play/checkpoint_manager.h"
#include "play/map_loader.h"
#include "play/play_events.h"
#include "play/objects/object_templates.h"
#include "play/play_registration.h"
#include "play/player_controller.h"
#include "play/touch_input.h"
#include "tools/levelc/runtime/builtin_levels.h"

namespace umb {

namespace {
// FNV-1a over the raw bits, so that the smallest numeric change shows.
void Mix(std::uint64_t& h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}
// Works on the bit pattern, so even 0 and -0, which compare equal, give different hashes.
void MixFloat(std::uint64_t& h, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Mix(h, &bits, sizeof bits);
}
}  // namespace

const char* OutcomeName(RunResult::Outcome o) {
  switch (o) {
    case RunResult::Outcome::Win: return "win";
    case RunResult::Outcome::Death: return "death";
    case RunResult::Outcome::Timeout: return "timeout";
    case RunResult::Outcome::Missing: return "missing";
  }
  return "?";
}

namespace {

bool g_installed = false;

// Created on first use, so a level can be chosen before anything else here has run.
std::map<int, std::string>& ChosenLevels() {
  static std::map<int, std::string> levels;
  return levels;
}

void RegisterChosenLevel(int number, const std::string& json) {
  char path[64];
  std::snprintf(path, sizeof path, "Levels/World1/Level%03d", number);
  Templates::Register(path, [json](Transform* parent) { return BuildCompiledLevel(json, parent); });
}

// Where the runs keep their progress. Never destroyed: the exit handler that removes a temporary folder needs
// it, and runs before the progress store's own state goes (it is registered after the store was opened).
struct RunProfile {
  bool chosen = false;
  std::filesystem::path temporary;

  // The folder counts as chosen even if opening it fails, so Install does not quietly switch to a
  // temporary one.
  bool Use(const std::filesystem::path& folder) {
    chosen = true;
    return DataFolder::UseProfile(folder) && UserDefault::OpenIn(folder);
  }
  bool MakeTemporary();
};

RunProfile& Profile() {
  static auto* profile = new RunProfile();
  return *profile;
}

void RemoveTemporaryProfile() {
  // The store is closed before its files are deleted. The error code keeps a failed removal from
  // throwing during exit.
  UserDefault::Close();
  std::error_code ec;
  std::filesystem::remove_all(Profile().temporary, ec);
}

bool RunProfile::MakeTemporary() {
  std::string pattern = (std::filesystem::temp_directory_path() / "umb-run-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so the string is the folder's real path
  // afterwards.
  if (!::mkdtemp(pattern.data())) return false;
  temporary = pattern;
  bool ok = Use(temporary);
  // Registered whether or not the store could be opened, because the folder exists by now and has
  // to go in either case.
  std::atexit(RemoveTemporaryProfile);
  return ok;
}

}  // namespace

bool LevelRun::UseProfileFolder(const std::filesystem::path& folder) { return Profile().Use(folder); }

void LevelRun::UseCompiledLevel(int number, std::string compiledJson) {
  // Before Install the level waits for it; the built-in levels are registered first there.
  if (g_installed) RegisterChosenLevel(number, compiledJson);
  ChosenLevels()[number] = std::move(compiledJson);
}

// A chosen level hides the built-in one of the same number. The pointer into a chosen text holds
// only until that number is chosen again.
const char* LevelRun::LevelJson(int number) {
  auto it = ChosenLevels().find(number);
  return it != ChosenLevels().end() ? it->second.c_str() : CompiledLevelJson(number);
}

void LevelRun::Install(bool withRenderer, int width, int height) {
  Engine& e = Engine::Instance();
  // Asked for by a later call too: screenshots after plain runs in the same process (a test binary) need it.
  if (withRenderer && !e.GetSystem<RenderSystem>()) {
    RenderOptions render;
    render.headless = true;
    render.width = width;
    render.height = height;
    e.AddSystem(std::make_unique<RenderSystem>(render));
  }
  if (g_installed) return;
  g_installed = true;
  // An explicit folder comes first, then a store that is already open, then a temporary folder.
  // Memory is the last resort, so runs do not write into a player's real progress.
  if (!Profile().chosen && !UserDefault::IsOpen() && !Profile().MakeTemporary()) {
    std::fprintf(stderr, "level run: no temporary profile folder; progress stays in memory\n");
    UserDefault::Attach(KeyValueStore::Open(":memory:"));
  }
  e.AddSystem(std::make_unique<InputSystem>(false));
  e.AddSystem(std::make_unique<PhysicsSystem>());
  e.AddSystem(std::make_unique<TweenSystem>());
  e.AddSystem(std::make_unique<AudioSystem>());
  AudioDevice::Instance().Open(true);
  // The level objects' templates first: the level module keeps a template already registered under a path.
  RegisterObjectTemplates();
  RegisterPlayTemplates();
  LevelTemplates::Register();
  RegisterLevelScene();
  RegisterBuiltInLevels();
  // Chosen levels use the same paths as the built-in ones, so they have to be registered after
  // them.
  for (const auto& [number, json] : ChosenLevels()) RegisterChosenLevel(number, json);
}

Vec2i LevelRun::GridSize(int number) {
  const char* json = LevelJson(number);
  if (!json) return {0, 0};
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.contains("size")) return {0, 0};
  return {j["size"][0].get<int>(), j["size"][1].get<int>()};
}

bool LevelRun::RequestScreenshot(std::int64_t frame, const std::string& path) {
  auto* r = Engine::Instance().GetSystem<RenderSystem>();
  if (!r) return false;
  r->RequestScreenshot(frame, path);
  return true;
}

std::int64_t LevelRun::FrameLimit(int number) {
  const char* json = LevelJson(number);
  if (!json) return 0;
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded()) return 0;
  // The limit is in seconds and the run takes 60 steps a second: 12.5 becomes 750 frames.
  return static_cast<std::int64_t>(j["setting"]["limit"].get<float>() * 60.0f);
}

std::string LevelRun::InputPath(const std::string& levelsDir, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/Level%03d.input", number);
  return levelsDir + name;
}

std::string LevelRun::SourcePath(const std::string& levelsDir, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/Level%03d.lvl", number);
  return levelsDir + name;
}

RunResult LevelRun::Play(int number, const InputScript& input, const Options& options) {
  if (!LevelJson(number)) {
    RunResult missing;
    missing.outcome = RunResult::Outcome::Missing;
    return missing;
  }
  // A limit in the options wins over the level's own; 0 or less means none was given.
  std::int64_t limit = options.maxFrames > 0 ? options.maxFrames : FrameLimit(number);
  return Run(input, options, limit, [number] {
    GlobalDataManager::Instance().PlayType = LevelPlayType::Normal;
    GlobalDataManager::Instance().CurrentMapData.clear();
    // The stored level counts from 0, so level 1 is stored as 0.
    UserDefault::setCurrentLevel(number - 1);
  });
}

RunResult LevelRun::PlayDocument(const std::string& storedText, const InputScript& input, const Options& options) {
  std::int64_t limit = options.maxFrames > 0 ? options.maxFrames : kDocumentFrameLimit;
  // Capturing the text by reference is enough, since Run calls this before it returns.
  RunResult r = Run(input, options, limit, [&storedText] {
    auto& data = GlobalDataManager::Instance();
    data.PlayType = LevelPlayType::Online;
    data.CurrentMapData = storedText;
    data.CurrentLevelId.clear();
    UserDefault::setCurrentLevel(-100);
  });
  return r;
}

// Hashes activity, place, rotation and scale of the world's objects, and the motion of those with
// a body. The order of the visit goes into the result, so equal hashes need objects visited in the
// same order as well as in the same state.
std::uint64_t LevelRun::StateHash() {
  std::uint64_t h = 14695981039346656037ull;
  World::Instance().ForEachObject(
      [&h](GameObject* o) {
        unsigned char active = o->activeSelf() ? 1 : 0;
        Mix(h, &active, 1);
        Transform* t = o->transform();
        Vec3 p = t->position(), e = t->localEulerAngles(), s = t->localScale();
        for (float f : {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z}) MixFloat(h, f);
        if (auto* body = o->GetComponent<Rigidbody2D>()) {
          Vec2 v = body->velocity();
          for (float f : {v.x, v.y, body->angularVelocity(), body->gravityScale()}) MixFloat(h, f);
        }
      },
      true);
  return h;
}

RunResult LevelRun::Run(const InputScript& input, const Options& options, std::int64_t limit,
                        const std::function<void()>& request) {
  RunResult result;
  Install();
  Engine& engine = Engine::Instance();
  // Many plays share one process (the solver): nothing of the last play may leak into the next one.
  engine.ResetWorld();
  TweenManager::Instance().KillAll();
  PlayEvents::ClearAll();
  CheckpointManager::GetInstance().Reset();
  Physics2D::setGravity({0, -9.81f});
  Input::Reset();
  TouchInput::Reset();
  Time::setTimeScale(1);
  auto* inputSystem = engine.GetSystem<InputSystem>();
  inputSystem->SetScript(input);
  // The request comes after the resets and before the scene loads, because the loader reads from
  // the global data what it should build.
  request();
  Scenes::LoadImmediate(std::string(GameConfig::SCENE_LEVEL));

  bool wasDead = false;
  bool inTeleport = false;
  result.trace = 14695981039346656037ull;
  for (std::int64_t frame = 1; frame <= limit; ++frame) {
    engine.Step(1.0f / 60.0f);
    result.frame = frame;
    // The loader builds the level in the scene's first frame.
    if (frame == 1 && MapLoader::instance && MapLoader::instance->LoadFailed()) {
      result.outcome = RunResult::Outcome::Missing;
      break;
    }
    PlayerController* p = PlayerController::instance;
    // The frame number goes in even while there is no character, so runs of different length give
    // different traces.
    Mix(result.trace, &frame, sizeof frame);
    if (NotDestroyed(p)) {
      Vec3 at = p->transform()->position();
      // A missing body counts as standing still, which keeps the number of mixed values the same
      // in each frame.
      Vec2 v = NotDestroyed(p->physicsBody) ? p->physicsBody->velocity() : Vec2{};
      for (float f : {at.x, at.y, at.z, v.x, v.y}) MixFloat(result.trace, f);
      // One bit for each state, so a living, enabled character being touched gives 2 + 4 = 6.
      unsigned char flags = static_cast<unsigned char>((p->isDead ? 1 : 0) | (p->enabled() ? 2 : 0) |
                                                       (p->isTouched ? 4 : 0) | (p->_didGoal ? 8 : 0));
      Mix(result.trace, &flags, 1);
      // Tested before death, so reaching the goal in the same frame as dying is a win.
      if (p->_didGoal) {
        result.outcome = RunResult::Outcome::Win;
        break;
      }
      // A teleport also marks the character dead for a moment (from its animation to the reappearance); that
      // is no death. The character's own teleport flag stays set after it, so it cannot tell a later death.
      if (p->isPortaling && p->shouldPortal) inTeleport = true;
      // The mark outlasts isPortaling: while the character is still flagged dead after the jump,
      // no death is counted. Only a frame with both flags off clears it, and from then on a death
      // counts again.
      if (!p->isDead && !p->isPortaling) inTeleport = false;
      bool dead = p->isDead && !p->isPortaling && !inTeleport;
      // Only the change from alive to dead counts, so a death that lasts 40 frames adds one.
      if (dead && !wasDead) {
        ++result.deaths;
        if (!result.firstDeathFrame) result.firstDeathFrame = frame;
        if (options.stopAtDeath) {
          result.outcome = RunResult::Outcome::Death;
          break;
        }
      }
      wasDead = dead;
      if (!dead) {
        Vec3 pos = p->transform()->position();
        result.maxX = std::max(result.maxX, pos.x);
        result.maxY = std::max(result.maxY, pos.y);
      }
    }
    // Called after the frame has gone into the trace, but not for a frame that ended the run
    // above. The character is passed as it stands and may be null.
    if (options.onFrame && !options.onFrame(frame, p)) break;
  }
  // Taken before the world is reset, otherwise the hash would describe the emptied world.
  result.finalState = StateHash();
  // A scene change requested by the win (the next level) must not run into the next play.
  engine.ResetWorld();
  TweenManager::Instance().KillAll();
  return result;
}

}  // namespace umb
