#pragma once
#include <functional>
#include <string>

namespace umb {

class OwnLevelsCopy;

/// What the cloud save needs from the subsystems above it: the game-services sign-in, the once-per-run sync of
/// finished online levels, the main menu's refresh and the player's own levels. The base is the cloud save with
/// nothing connected: signed out, every sign-in fails, nothing is synced or refreshed, no own levels travel.
class CloudSaveServices {
 public:
  virtual ~CloudSaveServices() = default;

  virtual bool IsSignedIn() const;
  /// The game-services sign-in (its own window); done(success).
  virtual void SignIn(std::function<void(bool success)> done);
  /// The signed-in game-services player's id, the key of the cloud record; empty when signed out.
  virtual std::string PlayerId() const;
  /// The once-per-run sync of finished online levels.
  virtual void TrySyncCompletedLevels();
  /// Refreshes the main menu's editor button and its cloud undo offer when a main menu is shown.
  virtual void TryUpdateEditorButton();
  /// The player's own levels that travel with the cloud copy, or null.
  virtual OwnLevelsCopy* OwnLevels();
};

}  // namespace umb
