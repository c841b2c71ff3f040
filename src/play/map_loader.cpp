/*
 * Sets up a level for play and releases the player into it. Start chooses between a document level
 * and a numbered template; both paths instantiate a level object and meet in InitializeLevel,
 * which places the player, connects timer, interface and camera, and then begins a test play or
 * the opening pan. Load failures go through OnLoadFailed, which leaves for a scene that depends on
 * the play type. The static instance lets the door handlers reach the current level's movers.
 */
#include "play/map_loader.h"

#include <cstdio>

#include "core/fader.h"
#include "core/flow_services.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/global_setting.h"
#include "core/scene_manager.h"
#include "level/map_data_loader.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "play/camera_move_start.h"
#include "play/goal.h"
#include "play/level_manager.h"
#include "play/level_object_hooks.h"
#include "play/level_setting.h"
#include "play/level_view.h"
#include "play/map_data_loader_bridge.h"
#include "play/play_events.h"
#include "play/play_interfaces.h"
#include "play/play_tuning.h"
#include "play/player_controller.h"
#include "play/portal_controller.h"
#include "play/render_bridge.h"
#include "play/smooth_follow_camera2d.h"
#include "play/start_point.h"

namespace umb {

namespace {
// The factory lives in a function-local static, so it is constructed on first use and can be
// registered from any start-up code, whatever the initialisation order.
MapLoader::GravityTimerFactory& TimerFactory() {
  static MapLoader::GravityTimerFactory factory;
  return factory;
}

// Searches the tree under `root` depth first for the first live component that offers T. The
// explicit stack takes the last child first, so with several matches the winner is not the first
// in child order. A null root gives null.
template <typename T>
T* FindInterface(GameObject* root) {
  if (!root) return nullptr;
  T* found = nullptr;
  std::vector<GameObject*> stack{root};
  while (!stack.empty() && !found) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components())
      if (!c->isDestroyed())
        if (auto* t = ComponentAs<T>(c.get())) {
          found = t;
          break;
        }
    for (Transform* child : o->transform()->children()) stack.push_back(child->gameObject());
  }
  return found;
}
}  // namespace

void MapLoader::SetGravityTimerFactory(GravityTimerFactory factory) { TimerFactory() = std::move(factory); }

void MapLoader::Awake() {
  instance = this;
  // On a desktop the space bar (or Return) is the finger while a level plays.
  Input::setKeysActAsFinger(true);
}

void MapLoader::OnDestroy() {
  // A loader of the next level may already have taken over.
  if (instance != this) return;
  // Only the current loader gets this far. Were an older one to go on, it would switch off the
  // finger keys and drop the event listeners that the next level already uses.
  Input::setKeysActAsFinger(false);
  instance = nullptr;
  PlayEvents::ClearAll();
}

void MapLoader::Start() {
  Time::setTargetFrameRate(GlobalSetting::defaultFps);
  attemptText = Templates::Instantiate(attemptTextTemplate);
  // An empty object stands in for a missing template, so the later position updates still have
  // something to move.
  if (!attemptText) attemptText = GameObject::Create("AttemptText");
  if (GameObject* ui = Templates::Instantiate(pauseInterfaceTemplate)) _interface = FindInterface<IPlayInterface>(ui);
  if (_interface) _interface->SetBlackCover(true);
  else Debug::Log("In-level interface: not connected (" + pauseInterfaceTemplate + ")");

  int level = UserDefault::getCurrentLevel();
  auto& data = GlobalDataManager::Instance();
  if (level == -1 && data.CurrentMapData.empty() && !data.IsEditorMode()) {
    // A profile that has never chosen a level (the scene started directly) plays the first one, as level
    // select would have stored it.
    Debug::Log("No current level yet: playing the first level");
    level = 0;
    UserDefault::setCurrentLevel(level);
  }
  // A stored level of 0 or more wins over any waiting document. Document levels therefore need a
  // negative current level, plus either a document or editor mode.
  if (level < 0 && (!data.CurrentMapData.empty() || data.IsEditorMode())) LoadDocumentLevel();
  else LoadTemplateLevel(level);
}

void MapLoader::LoadDocumentLevel() {
  GameObject* levelObj = Templates::Instantiate("Levels/World1/EditLevel");
  if (!levelObj) return OnLoadFailed();
  _levelObject = levelObj;
  levelObj->transform()->setPosition({0, 0, 0});
  IMapDataLoader* builder = FindInterface<IMapDataLoader>(levelObj);
  // If nothing in the level object offers the interface directly, a bridge component is added
  // around its MapDataLoader.
  if (!builder)
    if (auto* mapData = levelObj->GetComponentInChildren<MapDataLoader>(true)) {
      auto* bridge = levelObj->AddComponent<MapDataLoaderBridge>();
      bridge->loader = mapData;
      builder = bridge;
    }
  auto& data = GlobalDataManager::Instance();
  // The document is used up here, even when building it fails, so a later loader does not find it
  // again. The explicit clear is needed because a moved-from string has no guaranteed content.
  std::string document = std::move(data.CurrentMapData);
  data.CurrentMapData.clear();
  if (!builder || !builder->LoadMap(document)) return OnLoadFailed();
  LevelSetting* setting = levelObj->GetComponentInChildren<LevelSetting>(true);
  if (!setting) {
    // A document says nothing of the view: shared levels get the campaign's, which shows enough ahead.
    setting = levelObj->AddComponent<LevelSetting>();
    setting->cameraSize = PlayerTuning::CameraSize;
    setting->cameraSmoothTime = PlayerTuning::CameraSmoothTime;
  }
  setting->levelBounds = builder->GetLimitBounds();

  std::vector<GameObject*> keys = builder->GetKeys(), doors = builder->GetDoors();
  // Keys and doors are paired by position: the first key gets the first door. Surplus keys or
  // doors stay unlinked.
  for (std::size_t i = 0; i < keys.size() && i < doors.size(); ++i)
    if (IDoorKey* key = FindInterface<IDoorKey>(keys[i])) key->LinkDoor(doors[i]);
  std::vector<GameObject*> teleports = builder->GetTeleports();
  // Teleports are linked both ways in consecutive pairs. With five of them, 0 and 1 lead to each
  // other, as do 2 and 3, and number 4 gets no destination from here.
  for (std::size_t i = 0; i + 1 < teleports.size(); i += 2) {
    auto* a = teleports[i]->GetComponent<PortalController>();
    auto* b = teleports[i + 1]->GetComponent<PortalController>();
    if (!a || !b) continue;
    a->SetDestination(teleports[i + 1]->transform()->position());
    b->SetDestination(teleports[i]->transform()->position());
  }
  InitializeLevel(levelObj, data.IsEditorMode());
}

void MapLoader::LoadTemplateLevel(int level) {
  char path[64];
  // `level` is zero-based while the templates count from one: level 0 loads
  // "Levels/World1/Level001".
  std::snprintf(path, sizeof path, "Levels/World1/Level%03d", level + 1);
  GameObject* levelObj = Templates::Instantiate(path);
  if (!levelObj) {
    // Left alone, the screen would stay black under the held fade with no way out.
    Debug::Log(std::string("Level template is missing: ") + path);
    return OnLoadFailed();
  }
  _levelObject = levelObj;
  InitializeLevel(levelObj, false);
}

// Marks the load as failed, lifts the loading fade and returns to the scene that matches the play
// type. Callers return straight after it, so no further set-up runs on a half-built level.
void MapLoader::OnLoadFailed() {
  _loadFailed = true;
  Debug::Log("Level load failed!");
  if (auto* fader = FindObjectOfType<Fader>(true)) fader->DoFadeOutLoading();
  std::string target;
  switch (GlobalDataManager::Instance().PlayType) {
    case LevelPlayType::Normal: target = GameConfig::SCENE_LEVEL_SELECT; break;
    case LevelPlayType::Editor: target = GameConfig::SCENE_EDIT_LEVEL; break;
    case LevelPlayType::Online: target = GameConfig::SCENE_ONLINE_LEVEL_LIST; break;
    default: target = GameConfig::SCENE_MAIN_MENU; break;
  }
  // The target is captured by value because the notice may call this after the function has
  // returned. If ShowNotice returns false, the scene change happens at once instead.
  auto leave = [target] { SceneManager::Instance().LoadSceneNoFade(target); };
  if (!FlowServices::Installed().ShowNotice("Level load failed!", leave)) leave();
}

// Runs the steps shared by both kinds of level, and their order matters. The setting is read first
// because the timer, camera, pan and culling steps use it. The player must exist before the timer,
// which is made for it, and both must exist before the interface receives them.
void MapLoader::InitializeLevel(GameObject* levelObj, bool editorMode) {
  LevelView::Dress(levelObj);
  IGravityMarker* marker = ReadLevelSetting(levelObj);
  StartPoint* start = levelObj->GetComponentInChildren<StartPoint>(true);
  if (!start) {
    Debug::Log("Start point is not found");
    return;
  }
  start->UpdateDirection();
  checkPoint = start->gameObject();
  GameObject* playerObj = PlacePlayer(*start);
  if (!playerObj) return OnLoadFailed();
  CreateGravityTimer(marker);
  if (_interface) {
    _interface->InitializeForPlayer(_player, _gravityTimer);
    _interface->SetBlackCover(false);
  }
  if (LevelManager* lm = LevelManager::instance; NotDestroyed(lm)) lm->Initialize(playerObj, this);
  else Debug::Log("Level manager is not found");
  NumberEnemies();
  GameObject* cam = ConfigureCamera(playerObj);
  Vec3 startPos = start->transform()->position();
  if (editorMode) StartTestPlay(cam, startPos);
  else StartOpeningPan(startPos);
  // The loading fade is lifted only once the player, camera and interface are set up, so the
  // assembly stays hidden.
  if (auto* fader = FindObjectOfType<Fader>(true)) fader->DoFadeOutLoading();
  CollectMovers();
  if (_setting->disableCulling) DisableCulling(levelObj);
}

// Finds the level's setting or adds one with default values, so the steps that follow can use
// _setting without a null check.
IGravityMarker* MapLoader::ReadLevelSetting(GameObject* levelObj) {
  _setting = levelObj->GetComponentInChildren<LevelSetting>(true);
  if (!_setting) {
    Debug::Log("Level setting is not found; using the defaults");
    _setting = levelObj->AddComponent<LevelSetting>();
  }
  IGravityMarker* marker = FindInterface<IGravityMarker>(levelObj);
  // A gravity marker in the level overrides its setting: gravity change is switched on with a time
  // of 2, which also gets past the early return in CreateGravityTimer.
  if (marker) {
    _setting->gravityChanger = true;
    _setting->gravityChangeTime = 2;
  }
  return marker;
}

GameObject* MapLoader::PlacePlayer(const StartPoint& start) {
  auto& data = GlobalDataManager::Instance();
  // Only the Normal play type uses the regular player; every other type gets the editor player
  // template.
  const std::string& playerPath = data.PlayType == LevelPlayType::Normal ? playerTemplate : editorPlayerTemplate;
  GameObject* playerObj = Templates::Instantiate(playerPath);
  _player = playerObj ? playerObj->GetComponent<PlayerController>() : nullptr;
  if (!_player) {
    Debug::Log("Player template is missing: " + playerPath);
    return nullptr;
  }
  Vec3 startPos = start.transform()->position();
  playerObj->transform()->setPosition(startPos);
  playerObj->transform()->setEulerAngles({0, 0, 0});
  _player->SetupMoveRight(start.movingRight);
  _player->SetGravityScale(start.gravityScale);
  // The attempt text sits 0.64 units from the start on the side away from the pull. For a start at
  // y = 2 that is 2.64 with normal gravity and 1.36 with negative gravity.
  if (attemptText)
    attemptText->transform()->setPosition(startPos + Vec3{0, start.gravityScale >= 0 ? 0.64f : -0.64f, 0});
  return playerObj;
}

// Does nothing unless the level changes gravity with a positive time. The factory may also return
// null, so _gravityTimer can stay empty and its users have to check it.
void MapLoader::CreateGravityTimer(IGravityMarker* marker) {
  if (!_setting->gravityChanger || _setting->gravityChangeTime <= 0) return;
  auto& factory = TimerFactory();
  if (!factory) {
    Debug::Log("Gravity timer: not connected");
    return;
  }
  _gravityTimer = factory(gameObject(), _setting->gravityChangeTime, _player);
  // The timer is held until play really begins; in a test play, StartTestPlay switches it on at
  // the end of the frame.
  if (_gravityTimer) _gravityTimer->SetTimerEnabled(false);
  if (marker && _gravityTimer) marker->SetGravity(_gravityTimer, _player);
}

// Numbers the enemies in two passes so that exploding ones follow all the others, with one index
// left free between the groups. Three plain and two exploding enemies get 0, 1, 2 and then 4, 5.
void MapLoader::NumberEnemies() {
  int enemies = 0;
  std::vector<IEnemyIndexed*> all = FindObjectsOfType<IEnemyIndexed>(true);
  for (IEnemyIndexed* e : all)
    if (!e->IsExploding()) e->SetIndex(enemies++);
  int exploding = 0;
  for (IEnemyIndexed* e : all)
    if (e->IsExploding()) e->SetIndex(enemies + 1 + exploding++);
}

// Copies the level's view settings to the main camera and its follow component. Either may be
// absent, and the returned camera may be null, which StartTestPlay checks.
GameObject* MapLoader::ConfigureCamera(GameObject* playerObj) {
  GameObject* cam = RenderBridge::MainCamera();
  SmoothFollowCamera2D* follow = cam ? cam->GetComponent<SmoothFollowCamera2D>() : nullptr;
  if (cam) RenderBridge::SetOrthographicSize(cam, _setting->cameraSize);
  if (follow) {
    // The follow component keeps its own copy of the view size, so it must be given the same value
    // as the camera itself.
    follow->viewSize = _setting->cameraSize;
    follow->smoothTime = _setting->cameraSmoothTime;
    follow->SetPlayer(playerObj);
    follow->SetLimitBound(_setting->levelBounds);
    follow->SetCameraOffset(_setting->cameraOffset);
    follow->SetLevelBoundKill(_setting->killOnOutOfLeft, _setting->killOnOutOfRight, _setting->killOnOutOfTop,
                              _setting->killOnOutOfBottom);
  }
  return cam;
}

void MapLoader::StartTestPlay(GameObject* cam, Vec3 startPos) {
  if (cam) {
    Vec3 c = cam->transform()->position();
    // Only x and y move to the start; the camera keeps its own z, and so its distance from the
    // level plane.
    cam->transform()->setPosition({startPos.x, startPos.y, c.z});
  }
  // Any of them may be gone by the end of the frame (a scene change): each is looked at again then.
  Engine::Instance().RunAtEndOfFrame([player = _player, ui = _interface, timer = _gravityTimer] {
    // If the player is gone, the whole release is dropped, including the camera-done event.
    if (!IsAlive(player)) return;
    player->PlayerEnable();
    if (IPlayInterface* i = ui.Get()) {
      i->SetVisible(true);
      i->DoAnimFadeIn();
    }
    if (IGravityTimer* t = timer.Get()) t->SetTimerEnabled(true);
    // Without a pan, movers waiting for its end start with the test play.
    PlayEvents::cameraDone().Invoke();
  });
}

// Reuses a pan found in the scene, otherwise builds one with a "start" child at the goal and an
// "end" child at the player's start. Without a goal, the pan begins at the origin.
void MapLoader::StartOpeningPan(Vec3 startPos) {
  CameraMoveStart* pan = FindObjectOfType<CameraMoveStart>();
  if (!pan) {
    GameObject* panObj = GameObject::Create("CameraMoveStart");
    GameObject* from = GameObject::Create("start", panObj->transform());
    GameObject* to = GameObject::Create("end", panObj->transform());
    Goal* goal = FindObjectOfType<Goal>();
    from->transform()->setPosition(goal ? goal->transform()->position() : Vec3{0, 0, 0});
    to->transform()->setPosition(startPos);
    pan = panObj->AddComponent<CameraMoveStart>();
  }
  pan->StartCameraMove(_setting->levelBounds);
}

// Takes a snapshot of the movers that a door opening pauses. Door movers are left out so that the
// pause does not stop the door itself. Movers created later are not in the list.
void MapLoader::CollectMovers() {
  _moveList.clear();
  for (IPausableMover* m : FindObjectsOfType<IPausableMover>(true))
    if (!m->IsDoorMover()) _moveList.emplace_back(m);
}

void MapLoader::DisableCulling(GameObject* levelObj) {
  // The interface alone cannot be disabled or destroyed, so each match is first cast to its
  // component.
  for (ICullingComponent* c : levelObj->GetComponentsInChildren<ICullingComponent>(true))
    if (auto* comp = dynamic_cast<Component*>(c)) {
      comp->setEnabled(false);
      Destroy(comp);
    }
}

// The string is stored even when the text object is gone, so GetAttemptText still answers. A count
// of 3 gives "ATTEMPT 3".
void MapLoader::UpdateAttemptCount(int count) {
  _attemptString = "ATTEMPT " + std::to_string(count);
  if (IsAlive(attemptText)) LevelView::SetAttemptText(attemptText, _attemptString);
}

// The position is used exactly as given, without the 0.64 shift that PlacePlayer applies, so a
// caller wanting a gap must include it.
void MapLoader::UpdateAttempPosition(Vec3 position, bool /*useOffset*/, float /*gravityScale*/) {
  if (IsAlive(attemptText)) attemptText->transform()->setPosition(position);
}

// Pauses the movers gathered by CollectMovers, and OnDoorOpenEnded resumes the same list. Both are
// static, so they first check for a live loader, and they skip movers destroyed since the level
// began.
void MapLoader::OnDoorOpenStarted() {
  if (!NotDestroyed(instance)) return;
  for (const Ref<IPausableMover>& m : instance->_moveList)
    if (IsAlive(m)) m->Pause();
}

void MapLoader::OnDoorOpenEnded() {
  if (!NotDestroyed(instance)) return;
  for (const Ref<IPausableMover>& m : instance->_moveList)
    if (IsAlive(m)) m->Resume();
}

}  // namespace umb
