/*
 * Runs whole levels through the real play scene, and separately lines up the object templates in
 * front of a camera. Level text is compiled to JSON and registered as a level template, the global
 * state is reset, and the scene is loaded with a scripted input. The tests then step the engine at
 * 60 frames per second and record what they observe in local variables. The world is reset before
 * the recorded results of a level run are judged, so those checks must not touch scene objects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_manager.h"
#include "play/checkpoint_manager.h"
#include "play/motion/motion_templates.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_platform.h"
#include "play/objects/door.h"
#include "play/objects/enemy_exploise_action.h"
#include "play/objects/exploise_action.h"
#include "play/objects/gravity_button_controller.h"
#include "play/objects/gravity_changer_object.h"
#include "play/objects/guide_controller.h"
#include "play/objects/key.h"
#include "play/objects/object_templates.h"
#include "play/play_events.h"
#include "play/player_controller.h"
#include "tools/levelc/level_compiler.h"
#include "tools/levelc/runtime/builtin_levels.h"
#include "tools/replay/level_run.h"

namespace umb {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// needs the content has to check for that.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// UMB_SHOWCASE_DIR has to be defined by the build, without a trailing slash being needed.
std::string Dir() { return std::string(UMB_SHOWCASE_DIR) + "/"; }

/// Plays a level source through the real play scene, in the place of the last built-in level (in this process
/// only), fed by `input`; `camera` gives the scene's camera object a camera of the render system to draw with.
void StartLevel(const std::string& source, const InputScript& input, bool camera) {
  constexpr int kNumber = 100;
  std::string json = LevelCompiler::Compile(LevelSource::Parse(source), kNumber).dump();
  LevelRun::Install(true);
  // The registered builder stays in the template registry after this function returns, so it holds
  // its own copy of the JSON.
  Templates::Register("Levels/World1/Level100", [json](Transform* parent) { return BuildCompiledLevel(json, parent); });
  Engine& engine = Engine::Instance();
  engine.ResetWorld();
  TweenManager::Instance().KillAll();
  PlayEvents::ClearAll();
  CheckpointManager::GetInstance().Reset();
  // Gravity, input, time scale and the checkpoint records are shared by the whole process, so
  // values left by an earlier test are replaced before the scene loads.
  Physics2D::setGravity({0, -9.81f});
  Input::Reset();
  Time::setTimeScale(1);
  // The script is set after Input::Reset, so that the reset cannot disturb it.
  engine.GetSystem<InputSystem>()->SetScript(input);
  GlobalDataManager::Instance().PlayType = LevelPlayType::Normal;
  GlobalDataManager::Instance().CurrentMapData.clear();
  // The stored level is one less than the number in the template's name: 99 selects Level100.
  UserDefault::setCurrentLevel(kNumber - 1);
  // The scene has to be loaded at once and not on a later frame, because the camera object is
  // looked up right below.
  Scenes::LoadImmediate(std::string(GameConfig::SCENE_LEVEL));
  // The play scene's camera object carries no camera of the render system yet; give it one to look through.
  if (camera)
    if (GameObject* cam = GameObject::Find("Main Camera"); cam && !cam->GetComponent<Camera>()) {
      auto* view = cam->AddComponent<Camera>();
      view->orthographicSize = 2.5f;
      view->backgroundColor = {0, 0, 0, 1};
    }
}

/// The showcase level (every object kind on one run) played through the real play scene by its recorded
/// finger. With UMB_SHOWCASE_SHOTS=<folder> it writes screenshots of the key moments there; with
/// UMB_SHOWCASE_TRACE=1 it prints the character's way.
TEST(Showcase, ScriptedFingerPlaysEveryObjectFromStartToGoalWithoutDying) {
  std::string source = Read(Dir() + "Showcase.lvl");
  ASSERT_FALSE(source.empty()) << "no showcase level in " << Dir();
  const char* shots = std::getenv("UMB_SHOWCASE_SHOTS");
  const bool trace = std::getenv("UMB_SHOWCASE_TRACE") != nullptr;
  StartLevel(source, InputScript::Parse(Read(Dir() + "Showcase.input")), shots != nullptr);
  Engine& engine = Engine::Instance();

  int deaths = 0;
  // The listener is added after StartLevel, which clears the play events. Deaths are counted by
  // their respawns.
  PlayEvents::playerRespawned().AddListener([&deaths] { ++deaths; });
  // What the run went through, with the frame it first happened on.
  std::map<std::string, std::int64_t> seen;
  // Records only the first time something happens; later calls with the same name return at once.
  // The screenshot is requested eight frames later than the event.
  auto mark = [&](const std::string& what, std::int64_t frame, bool happened) {
    if (!happened || seen.count(what)) return;
    seen[what] = frame;
    if (shots) LevelRun::RequestScreenshot(frame + 8, std::string(shots) + "/" + what + ".png");
    if (trace) std::printf("%6lld %s\n", static_cast<long long>(frame), what.c_str());
  };
  bool won = false;
  std::int64_t frame = 0;
  // The run may take at most 3600 frames, one minute of play.
  for (frame = 1; frame <= 60 * 60 && !won; ++frame) {
    engine.Step(1.0f / 60.0f);
    // The player is fetched anew each frame, and frames without a living one are skipped, so
    // nothing below can use a destroyed object.
    Ref<PlayerController> p = PlayerController::instance;
    if (!p || !IsAlive(p)) continue;
    Vec3 pos = p->transform()->position();
    if (trace && frame % 15 == 0)
      std::printf("%6lld x %6.2f y %6.2f vx %6.2f g %+.0f %s\n", static_cast<long long>(frame), pos.x / 0.64f,
                  pos.y / 0.64f, p->physicsBody->velocity().x, p->getGravityScale(), p->IsInGround() ? "ground" : "");
    // A key may have no door, so that is tested first. The key counts once its door reports being
    // opened, and door_open only once a door reports having ended, which makes them two separate
    // moments.
    for (Key* k : FindObjectsOfType<Key>()) mark("key", frame, k->GetDoor() && k->GetDoor()->IsOpened());
    for (Door* d : FindObjectsOfType<Door>()) mark("door_open", frame, d->IsEnded());
    for (GuideController* g : FindObjectsOfType<GuideController>()) mark("guide", frame, g->Alpha() > 0.9f);
    // Any upward speed above 5 counts, whatever caused it. The order check at the end therefore
    // also guards against a speed reached too early or too late.
    mark("jumper", frame, p->physicsBody->velocity().y > 5);
    mark("teleport", frame, p->isPortaling);
    // One component type serves both places, so the height tells them apart: a button above y 2 is
    // the ceiling one.
    for (GravityButtonController* b : FindObjectsOfType<GravityButtonController>())
      mark(b->transform()->position().y > 2 ? "button_ceiling" : "button_floor", frame, b->IsDone());
    // Being a child of the platform is not enough; it must also be moving in that frame for the
    // ride to count.
    for (MovePlatform* m : FindObjectsOfType<MovePlatform>())
      mark("platform_ride", frame, p->transform()->parent() == m->transform() && m->GetComponent<MoveObjectAction>()->CurrentSpeed().Length() > 0);
    for (ExploiseAction* e : FindObjectsOfType<ExploiseAction>()) mark("breakable", frame, e->IsBroken());
    for (EnemyExploiseAction* e : FindObjectsOfType<EnemyExploiseAction>()) mark("exploder", frame, e->IsBroken());
    // Movers that belong to doors are left out, so that an opening door cannot be taken for the
    // gate.
    for (MoveObjectAction* m : FindObjectsOfType<MoveObjectAction>())
      mark("gate", frame, m->moveTrigger == MoveTrigger::Manual && !m->IsDoorMover() && m->CanMove());
    won = p->_didGoal;
  }
  // The loop has already advanced the counter once more. A win in frame 1000 is marked as 1001 and
  // its picture requested for 1009, which the ten extra frames below still reach.
  mark("goal", frame, won);
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);  // the last screenshot
  engine.ResetWorld();
  TweenManager::Instance().KillAll();

  EXPECT_TRUE(won) << "the run ended at frame " << frame;
  EXPECT_EQ(deaths, 0);
  // The guide, the breakable and the exploder must happen too, but they are missing from the order
  // below, so they may come at any time.
  for (const char* what : {"key", "door_open", "guide", "jumper", "teleport", "button_floor", "button_ceiling",
                           "platform_ride", "breakable", "exploder", "gate"})
    EXPECT_TRUE(seen.count(what)) << what << " never happened";
  // The order of the way through the level.
  const char* order[] = {"key", "door_open", "jumper", "teleport", "button_floor", "button_ceiling", "platform_ride",
                         "gate", "goal"};
  // Neighbours are compared only if both were seen, so a missing event is reported once, above,
  // and looking it up cannot add a false frame 0. Two events in the same frame fail.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    if (seen.count(order[i - 1]) && seen.count(order[i])) {
      EXPECT_LT(seen[order[i - 1]], seen[order[i]]) << order[i];
    }
  }
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

/// A level that only places the gravity marker gets the two-second gravity timer, and the marker's glow shows
/// the gravity of the moment.
TEST(Showcase, GravityMarkerGivesTheLevelATwoSecondTimer) {
  // The script presses in frame 30 and releases in frame 31. The earliest allowed flip further
  // down is reckoned from that press.
  StartLevel("intent: marker\ngrid:\n##########\n#........#\n#S...O..G#\n##########\nend\n",
             InputScript::Parse("30 down\n31 up\n"), false);
  int flips = 0;
  // Holds the last gravity that was not 0, starting from the normal 1.
  float last = 1;
  bool glowFollows = true;
  std::int64_t firstFlip = 0;
  for (std::int64_t frame = 1; frame <= 60 * 5; ++frame) {
    Engine::Instance().Step(1.0f / 60.0f);
    PlayerController* p = PlayerController::instance;
    auto* marker = FindObjectOfType<GravityChangerObject>();
    ASSERT_TRUE(p && marker);
    float g = p->getGravityScale();
    // Gravity 0 means it is being held and is no flip in itself: 1, 0, -1 counts as one flip and
    // 1, 0, 1 as none.
    if (g != 0 && g != last) {
      ++flips;
      // Frames are counted from 1, so 0 can stand for no flip yet.
      if (!firstFlip) firstFlip = frame;
      last = g;
    }
    // While gravity is held at 0 the marker is not compared. One mismatch in any other frame keeps
    // the flag false to the end.
    if (g != 0) glowFollows = glowFollows && marker->_glowRed->gameObject()->activeSelf() == (g < 0) &&
                                marker->_glowBlue->gameObject()->activeSelf() == (g > 0);
  }
  Engine::Instance().ResetWorld();
  // Five seconds are played. With a first flip near frame 150 the second falls near 270 and a
  // third would come after frame 300, so two are expected and three tolerated.
  EXPECT_GE(flips, 2) << "a flip every two seconds after the pan";
  EXPECT_LE(flips, 3);
  // The bound is 30 + 120 - 10 = 140. A timer running from the first frame would flip near frame
  // 120 and fail here.
  EXPECT_GT(firstFlip, 30 + 2 * 60 - 10) << "not before the pan has ended";
  EXPECT_TRUE(glowFollows);
}

/// Every object template side by side in view: each draws something (a guide only while near, a sensor and
/// a trigger zone's behaviour aside). With UMB_SHOWCASE_SHOTS it writes the line-up as lineup.png.
TEST(Showcase, EveryObjectTemplateDrawsInView) {
  LevelRun::Install(true);
  Engine& engine = Engine::Instance();
  engine.ResetWorld();
  PlayEvents::ClearAll();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  // The top row spans x 0 to 7 * 1.28 = 8.96, so 4.5 is about its middle.
  cam->transform()->setPosition({4.5f, 0.6f, -10});
  auto* view = cam->AddComponent<Camera>();
  view->orthographicSize = 3.0f;
  view->backgroundColor = {0, 0, 0, 1};
  namespace P = ObjectTemplatePaths;
  namespace M = MotionTemplatePaths;
  const char* paths[] = {P::Spike, P::RectEnemy, P::SpikeTrap, P::GravityButton, P::Jumper, P::GravityChanger,
                         P::MovingPlatform, P::Key, P::Door, P::Breakable, P::ExplodingEnemy, M::Spinner,
                         M::Orbiter, M::WaypointBlock, M::MoveTrigger};
  std::vector<GameObject*> made;
  float x = 0;
  for (const char* path : paths) {
    GameObject* o = Templates::Instantiate(path);
    ASSERT_NE(o, nullptr) << path;
    // The first eight objects form the top row and the rest the bottom one. The ninth has x = 8,
    // which gives (8 - 8) * 1.28 = 0 and puts it below the first.
    bool bottom = made.size() >= 8;
    o->transform()->setPosition({bottom ? (x - 8) * 1.28f : x * 1.28f, bottom ? -0.8f : 1.2f, 0});
    if (std::string(path) == M::Orbiter) o->transform()->setLocalScale({0.5f, 0.5f, 1});
    made.push_back(o);
    x += 1;
  }
  const char* shots = std::getenv("UMB_SHOWCASE_SHOTS");
  // The picture is requested three frames ahead, within the five frames run below.
  if (shots) LevelRun::RequestScreenshot(Time::frameCount() + 3, std::string(shots) + "/lineup.png");
  for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60.0f);
  for (std::size_t i = 0; i < made.size(); ++i) {
    // Some templates may draw through a child, so the whole object is searched and a single
    // enabled, visible renderer is enough. Each entry of made matches the path at the same index,
    // because a failed creation ends the test earlier.
    bool drawn = false;
    for (Renderer* r : made[i]->GetComponentsInChildren<Renderer>())
      drawn = drawn || (r->enabled() && r->isVisible());
    EXPECT_TRUE(drawn) << paths[i] << " draws nothing in view";
  }
  engine.ResetWorld();
}

}  // namespace
}  // namespace umb
