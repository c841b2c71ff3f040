#pragma once
#include <memory>

#include "core/flow_services.h"
#include "play/ui/play_purchases.h"
#include "services/analytics/analytics_sink.h"
#include "services/analytics/play_services.h"

namespace umb {

class Backend;
class GameServices;
class SignInListener;

/// Every service interface of the game, built once by the app at start-up and handed, piece by piece, to the
/// installer of each subsystem that needs it (RegisterGameContent). It outlives everything it was given to.
/// A test builds one with fakes of just the pieces it watches.
struct ServiceSet {
  std::shared_ptr<Backend> backend;            ///< our server over HTTP, or the embedded one
  std::shared_ptr<GameServices> gameServices;  ///< sign-in, leaderboards, achievements (null without a server URL)
  std::shared_ptr<IAnalyticsSink> analytics;   ///< where analytics events go (null: the debug log)
  std::unique_ptr<FlowServices> flow;          ///< core <- dialogs, analytics, level files
  std::unique_ptr<PlayServices> play;          ///< stat trackers <- review, game services, win dialog
  std::unique_ptr<PlayPurchases> purchases;    ///< in-level interface, menus <- shop
  SignInListener* signIn = nullptr;            ///< hears each new user id
};

/// The game's own set over `backend` and `gameServices` (either may be null).
ServiceSet BuildServiceSet(std::shared_ptr<Backend> backend, std::shared_ptr<GameServices> gameServices);

}  // namespace umb
