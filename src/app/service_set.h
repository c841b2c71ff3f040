#pragma once
#include <memory>

#include "core/flow_services.h"
#include "editor/core/editor_look.h"
#include "editor/levels/editor_online.h"
#include "play/play_runs.h"
#include "play/ui/play_boards.h"
#include "play/ui/play_purchases.h"
#include "services/analytics/analytics_sink.h"
#include "services/analytics/play_services.h"
#include "services/cloud/cloud_save_services.h"
#include "services/game_center/sign_in_listener.h"

namespace umb {

class Backend;
class GameServices;

/// Every service interface of the game, built once by the app at start-up and handed, piece by piece, to the
/// installer of each subsystem that needs it (RegisterGameContent). It outlives everything it was given to.
/// A test builds one with fakes of just the pieces it watches.
struct ServiceSet {
  std::shared_ptr<Backend> backend;              ///< our server over HTTP, or the embedded one
  std::shared_ptr<GameServices> gameServices;    ///< sign-in, boards, achievements (null without a server URL)
  std::shared_ptr<IAnalyticsSink> analytics;     ///< where analytics events go (null: the debug log)
  std::unique_ptr<FlowServices> flow;            ///< core <- dialogs, analytics, level files
  std::unique_ptr<PlayServices> play;            ///< stat trackers <- review, game services, win dialog, online
  std::unique_ptr<PlayPurchases> purchases;      ///< in-level interface, menus <- shop
  std::unique_ptr<PlayBoards> boards;            ///< the win dialog's board and race <- online levels
  std::unique_ptr<PlayRuns> runs;                ///< the run recorder's won runs <- online boards
  std::unique_ptr<EditorLook> editorLook;        ///< editor screens <- the menus' look
  std::unique_ptr<EditorOnline> editorOnline;    ///< editor hub and level list <- online lists, sharing
  std::unique_ptr<CloudSaveServices> cloudSave;  ///< cloud save <- game services, online sync, menus, own levels
  std::unique_ptr<SignInListener> signIn;        ///< hears each new user id (the online sign-in)
};

/// The game's own set over `backend` and `gameServices` (either may be null).
ServiceSet BuildServiceSet(std::shared_ptr<Backend> backend, std::shared_ptr<GameServices> gameServices);

}  // namespace umb
