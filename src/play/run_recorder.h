#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/level_play_type.h"
#include "platform/engine/component.h"
#include "platform/input/input_script.h"
#include "play/recorded_run.h"

namespace umb {

/// Records the run of the level being played as the server's check replays it: the finger as the level sees it
/// (TouchInput), by level frame, and the character's pose each level frame (for a ghost). The level clock counts
/// the frames in which game time runs, from the scene's first: a frame under a dialog or the pause menu moves
/// nothing in the level and shows it no finger, so it is not counted. One per play scene; it also starts the
/// ghost asked for (GhostRequest). Each won run goes once to the installed PlayRuns.
class RunRecorder : public Component {
 public:
  static inline RunRecorder* instance = nullptr;
  /// The last run won in this process (the win dialog's ghost of one's own run).
  static const std::optional<RecordedRun>& LastWin();

  /// The level frame of the current frame (1 in the scene's first).
  std::int64_t LevelFrame() const;
  /// The run as recorded up to now; once the goal is reached, with `frames` the level frame it was reached in.
  RecordedRun RunSoFar() const;
  const std::string& LevelKey() const { return _levelKey; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::int64_t _loadFrame = 0;
  std::int64_t _pausedFrames = 0;
  bool _down = false;
  bool _replayable = true;
  bool _won = false;
  std::int64_t _winFrame = 0;
  LevelPlayType _type = LevelPlayType::Normal;
  int _levelIndex = -1;
  std::string _onlineId, _levelKey, _digest;
  InputScript _input;
  GhostPath _path;
};

}  // namespace umb
