#pragma once
#include "services/game_center/game_center_cloud_services.h"

namespace umb {

/// The cloud save's needs met by the game: the game services' sign-in, the online levels' once-per-run sync
/// and the refresh of the main menu on view (its editor button and its undo offer).
class MenuCloudServices : public GameCenterCloudServices {
 public:
  void TrySyncCompletedLevels() override;
  void TryUpdateEditorButton() override;
};

}  // namespace umb
