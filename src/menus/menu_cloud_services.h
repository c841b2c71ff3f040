#pragma once
#include "editor/levels/my_levels_cloud_copy.h"
#include "services/game_center/game_center_cloud_services.h"

namespace umb {

/// The cloud save's needs met by the game: the game services' sign-in, the online levels' once-per-run sync,
/// the refresh of the main menu on view (its editor button and its undo offer) and the player's own levels.
class MenuCloudServices : public GameCenterCloudServices {
 public:
  void TrySyncCompletedLevels() override;
  void TryUpdateEditorButton() override;
  OwnLevelsCopy* OwnLevels() override { return &_ownLevels; }

 private:
  MyLevelsCloudCopy _ownLevels;
};

}  // namespace umb
