#pragma once
#include "platform/engine/component.h"

namespace umb {

class Backend;

/// Remote configuration: registers the built-in defaults, fetches the values once per start, hands each to its
/// consumer (ads, shop, review timing) and then drives the advertising manager's preload check every 10 s.
class DataManager : public Component {
 public:
  static constexpr float kScheduleSeconds = 10.0f;

  static DataManager* getInstance() { return _instance; }
  /// The manager's scene object, kept across scenes, reading the remote configuration from `backend` (null:
  /// the built-in defaults apply), which must outlive it.
  static DataManager* Create(Backend* backend);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitConfigDefaults();
  void FetchConfig();
  void OnFetchComplete(bool fetched);
  void UpdateSchedule();
  bool applied() const { return _applied; }

 private:
  void Apply();
  Routine Schedule();
  static inline DataManager* _instance = nullptr;
  Backend* _backend = nullptr;
  bool _applied = false;
};

}  // namespace umb
