#pragma once
#include "platform/engine/component.h"

namespace umb {

/// The about screen ("_04_InfoScene"): how to play, and back to the menu (also with the back key).
class InfoMenuController : public Component {
 public:
  void home();
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
};

/// The ending ("Level_ThankYou"), shown once every level is done.
class EndingMenuController : public Component {
 public:
  void backToMenu();
  void Update() override;
};

/// The bare area-select screen.
class AreaSelectController : public Component {
 public:
  /// The main menu, without a click.
  void OnBackButtonTouched();
  void Update() override;
};

/// True when the back key went down this frame and no dialog or loading window takes it.
bool MenuBackKeyFree();

}  // namespace umb
