#pragma once
#include "platform/engine/component.h"

namespace umb {

class PlayerController;
class Text;

/// A level-time display of its own: the player's game time as minutes and seconds, every frame.
class LevelTimeUi : public Component {
 public:
  Text* _timeText = nullptr;
  Ref<PlayerController> _player;

  void Refresh();
  void Update() override { Refresh(); }
};

}  // namespace umb
