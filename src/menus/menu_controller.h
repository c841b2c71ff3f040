#pragma once
#include <string>

#include "platform/engine/component.h"
#include "play/ui/play_purchases.h"

namespace umb {

class GameObject;

/// The main menu ("_00_MenuScene"): play, statistics, about, sound, rate, shop, the level editor's button
/// and quitting. Converts old saves each time it opens.
class MenuController : public Component {
 public:
  static constexpr const char* kLockedEditorNotice = "Complete level {0}\n to unlock this feature";

  Ref<GameObject> turnOnSoundButton;
  Ref<GameObject> turnOffSoundButton;
  /// The open editor button with its "new" badge (only placed when the editor hub exists).
  Ref<GameObject> _btnLevelEditorNew;
  Ref<GameObject> _badgeLevelEditor;
  Ref<GameObject> _levelEditorLocked;
  /// The offer to undo the last cloud load, shown while its backup is kept.
  Ref<GameObject> _btnCloudUndo;
  /// Which cloud direction the player chose.
  bool _isSave = false;
  /// The orb shop, as the menus were registered with.
  PlayPurchases* purchases = &PlayPurchases::None();

  void updateSoundButtonMenu();
  void UpdateEditorButton();
  void TryUpdateEditorButton();
  void startNewGame();
  void showStatsScene();
  void turnOnSound();
  void turnOffSound();
  void showAbout();
  void OnButtonCreateLevel();
  void rateTouched();
  void doShowShop();
  /// Asks whether to save to the cloud or load from it.
  void showSaveLoadDialog();
  void onSaveLoadCallback(bool isSave);
  /// Reads the cloud copy and shows it beside this device's before the replacement.
  void doShowConfirmSaveLoadData();
  void onSaveLoadConfirmCallback(bool result);
  void OnButtonUndoCloudLoad();
  void UpdateCloudUndoOffer();
  /// Asks before quitting; a yes quits.
  void showExitConfirm();
  void onYesHideExitConfirmDialogCompleted();
  void handleBackButton() {}

  /// The locked notice with the number of levels to complete.
  static std::string LockedEditorNotice(int minLevel);

  void Start() override;
  void Update() override;
};

}  // namespace umb
