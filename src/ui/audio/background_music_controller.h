#pragma once
#include "platform/engine/component.h"

namespace umb {

/// Marks the object that carries the background music so it survives scene changes.
class BackgroundMusicController : public Component {
 public:
  static BackgroundMusicController* instance() { return _instance; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline BackgroundMusicController* _instance = nullptr;
};

}  // namespace umb
