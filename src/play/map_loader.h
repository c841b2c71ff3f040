#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "services/analytics/attempt_counter_view.h"

namespace umb {

class LevelSetting;
class IPausableMover;
class IPlayInterface;
class IGravityMarker;
class IGravityTimer;
class PlayerController;
class StartPoint;

/// Builds the level of the play request: a built-in template or a document level, the player at the start
/// point, the attempt text, the interface, the camera set-up and the level-start pan.
class MapLoader : public Component, public IAttemptCounterView {
 public:
  static inline MapLoader* instance = nullptr;

  std::string pauseInterfaceTemplate = "Play/PauseInterface";
  std::string playerTemplate = "Play/Player";
  std::string editorPlayerTemplate = "Play/PlayerEditor";
  std::string attemptTextTemplate = "Play/AttemptText";
  /// The current checkpoint object (the start point at first).
  Ref<GameObject> checkPoint;
  Ref<GameObject> attemptText;
  LevelSetting* _setting = nullptr;
  std::vector<Ref<IPausableMover>> _moveList;

  /// Makes the level's gravity timer on `host` (the gravity objects connect it); unset: no timer, logged.
  using GravityTimerFactory = std::function<IGravityTimer*(GameObject* host, float changeTime, PlayerController* player)>;
  static void SetGravityTimerFactory(GravityTimerFactory factory);

  void UpdateAttemptCount(int count) override;
  const std::string& GetAttemptText() const { return _attemptString; }
  void UpdateAttempPosition(Vec3 position, bool useOffset, float gravityScale);
  static void OnDoorOpenStarted();
  static void OnDoorOpenEnded();

  GameObject* LevelObject() const { return _levelObject; }
  PlayerController* Player() const { return _player; }
  IPlayInterface* Interface() const { return _interface; }
  IGravityTimer* GravityTimer() const { return _gravityTimer; }
  bool LoadFailed() const { return _loadFailed; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitializeLevel(GameObject* levelObj, bool editorMode);

 private:
  void LoadDocumentLevel();
  void LoadTemplateLevel(int level);
  void OnLoadFailed();
  // The steps of InitializeLevel, in their order.
  IGravityMarker* ReadLevelSetting(GameObject* levelObj);
  /// The player at the start, facing its way; null when the player template is missing.
  GameObject* PlacePlayer(const StartPoint& start);
  void CreateGravityTimer(IGravityMarker* marker);
  /// Indices for the death reports: the plain enemies first, the exploding ones after a gap.
  void NumberEnemies();
  GameObject* ConfigureCamera(GameObject* playerObj);
  /// An editor test play has no pan: the camera starts on the player, who is released at the frame's end.
  void StartTestPlay(GameObject* cam, Vec3 startPos);
  /// The pan from the goal to the start (made when the level brings none).
  void StartOpeningPan(Vec3 startPos);
  void CollectMovers();
  void DisableCulling(GameObject* levelObj);

  std::string _attemptString;
  Ref<GameObject> _levelObject;
  Ref<PlayerController> _player;
  Ref<IPlayInterface> _interface;
  Ref<IGravityTimer> _gravityTimer;
  bool _loadFailed = false;
};

}  // namespace umb
