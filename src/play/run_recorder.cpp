#include "play/run_recorder.h"

#include "core/global_data_manager.h"
#include "level/level_document_codec.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "play/checkpoint_manager.h"
#include "play/ghost_request.h"
#include "play/ghost_runner.h"
#include "play/local_runs.h"
#include "play/play_runs.h"
#include "play/player_controller.h"
#include "play/touch_input.h"

namespace umb {
namespace {

std::optional<RecordedRun>& Last() {
  static std::optional<RecordedRun> last;
  return last;
}

}  // namespace

const std::optional<RecordedRun>& RunRecorder::LastWin() { return Last(); }

void RunRecorder::Awake() {
  instance = this;
  // The scene is built at the end of the frame before its first.
  _loadFrame = Time::frameCount();
  auto& data = GlobalDataManager::Instance();
  _type = data.PlayType;
  // In editor test play the level is one of the player's own, named by its key.
  _onlineId = _type == LevelPlayType::Editor ? UserDefault::GetCurrentEditLevelId() : data.CurrentLevelId;
  // The document is still the play request's: the loader takes it when it starts.
  if (!data.CurrentMapData.empty()) {
    _digest = LevelDocumentCodec::MapDigest(data.CurrentMapData, LevelLimits{});
  } else {
    _levelIndex = UserDefault::getCurrentLevel();
  }
  _levelKey = LocalRuns::KeyOf(_type, _levelIndex, _onlineId);
}

void RunRecorder::Start() {
  if (auto ghost = GhostRequest::For(_levelKey)) GhostRunner::Spawn(std::move(ghost->path), ghost->name);
}

void RunRecorder::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::int64_t RunRecorder::LevelFrame() const { return Time::frameCount() - _loadFrame - _pausedFrames; }

RecordedRun RunRecorder::RunSoFar() const {
  RecordedRun run;
  run.input = _input.ToText();
  run.path = _path;
  run.levelDigest = _digest;
  run.replayable = _replayable;
  PlayerController* p = PlayerController::instance;
  if (_won) run.frames = _winFrame;
  else if (NotDestroyed(p) && p->_didGoal) run.frames = LevelFrame();  // asked in the frame of the goal
  return run;
}

void RunRecorder::Update() {
  if (Time::deltaTime() <= 0) ++_pausedFrames;
  if (_won || Time::deltaTime() <= 0) return;
  // Bought checkpoints respawn the player where the player chose: the finger alone does not repeat that.
  if (CheckpointManager::GetInstance().Enabled) _replayable = false;
  std::int64_t frame = LevelFrame();
  // The finger as the level sees it (TouchInput), which a script of one finger repeats: a down, an up.
  TouchInput::State touch = TouchInput::Current();
  if (touch.count > 0) {
    bool lifts = touch.firstPhase == PlayTouchPhase::Ended || touch.firstPhase == PlayTouchPhase::Canceled;
    if (touch.firstPhase == PlayTouchPhase::Began) {
      // A new first finger while another was down: one finger's script cannot begin twice.
      if (_down) _replayable = false;
      _input.AddDown(frame);
      _down = true;
    } else if (lifts && _down) {
      _input.AddUp(frame);
      _down = false;
    }
  }
  PlayerController* p = PlayerController::instance;
  if (NotDestroyed(p) && p->_didGoal) {
    _won = true;
    _winFrame = frame;
    RecordedRun run = RunSoFar();
    LocalRuns::Offer(_levelKey, run);
    Last() = run;
    PlayRuns::Installed().ReportWonRun(run, _type, _levelIndex, _onlineId);
  }
}

void RunRecorder::LateUpdate() {
  if (_won || Time::deltaTime() <= 0) return;
  PlayerController* p = PlayerController::instance;
  bool alive = NotDestroyed(p);
  // One pose per level frame, as the server's check writes them.
  GhostPose pose;
  pose.visible = false;
  if (alive) {
    Transform* t = p->transform();
    pose.x = t->position().x;
    pose.y = t->position().y;
    pose.angle = t->localEulerAngles().z;
    pose.scaleX = t->localScale().x;
    pose.scaleY = t->localScale().y;
    pose.visible = !p->isDead;
  }
  if (_path.size() < GhostPath::kMaxFrames) _path.Add(pose);
}

}  // namespace umb
