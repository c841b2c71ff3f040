#pragma once
#include "platform/engine/event.h"

namespace umb {

/// Moments of a running level that objects listen to (all raised on the main thread by the play scene).
/// Listeners remove themselves when they are disabled; the events are cleared when the play scene unloads.
class PlayEvents {
 public:
  /// The level-start camera pan has begun (off-screen culling waits for its end).
  static Event<>& cameraMoveStarted() { static Event<> e; return e; }
  /// The level-start camera pan has finished (or the test play started without one): movers with the
  /// "CameraDone" trigger, action disablers, culling and the gravity timer start now.
  static Event<>& cameraDone() { static Event<> e; return e; }
  /// The player has been put back at a checkpoint after a death (after the reset registry ran).
  static Event<>& playerRespawned() { static Event<> e; return e; }
  static void ClearAll() {
    cameraMoveStarted().RemoveAllListeners();
    cameraDone().RemoveAllListeners();
    playerRespawned().RemoveAllListeners();
  }
};

}  // namespace umb
