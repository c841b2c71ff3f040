/*
 * Runs the player's save, load, undo and feedback flows, mostly as chains of backend callbacks. A
 * save or load passes Begin for sign-in, reachability and the player id, then WithBoundAccount,
 * then CloudRecords, and ends in a notice, usually through onSyncCallbackWithResult or Finish.
 * PrepareSaveLoad goes a similar way but only reads the records, and hands both sides to a
 * confirmation. The installed services and backend are global pointers that may change between
 * steps, so callbacks look them up again after a wait. UseServices and UseBackend have to come
 * first, or the flows end as signed out or offline.
 */
#include "services/cloud/user_cloud_helper.h"

#include <memory>

#include "core/common_utils.h"
#include "core/game_config.h"
#include "core/time_helper.h"
#include "persistence/user_data.h"
#include "persistence/user_default.h"
#include "platform/backend/backend.h"
#include "platform/engine/time.h"
#include "platform/log/debug.h"
#include "services/analytics/analytics_helper.h"
#include "services/cloud/cloud_load_backup.h"
#include "services/cloud/cloud_records.h"
#include "services/cloud/cloud_save_services.h"
#include "services/cloud/own_levels_copy.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"

namespace umb {

namespace {

CloudSaveServices* g_services = nullptr;
Backend* g_backend = nullptr;

// The installed backend at the time of each step (it may have been replaced meanwhile).
Backend* Current() { return g_backend; }
// CloudRecords calls this before each request and not once per transfer, so a backend installed
// between the two records is the one that gets the second.
const CloudRecords::BackendRef kBackend = [] { return Current(); };

void HideLoading() {
  if (DialogManager* m = DialogManager::Instance()) m->HideLoading();
}

void Notice(const std::string& text) {
  HideLoading();
  ConfirmDialog::ShowNotice(text);
}

// The end of a save or load: the Part's result, or a refusal whose reason the player should read.
void Finish(bool ok, const std::string& refusal = {}) {
  // A failure without a reason gets the general notice; one with a reason shows that text instead
  // but still sends the fail event and refreshes the menu.
  if (ok || refusal.empty()) {
    UserCloudHelper::onSyncCallbackWithResult(ok);
    return;
  }
  HideLoading();
  ConfirmDialog::ShowNotice(refusal);
  AnalyticsHelper::Instance().TrackEvent("cloud_sync_fail");
  UserCloudHelper::Services().TryUpdateEditorButton();
}

// The record's path is the game-services id, so the backend's account must be the one bound to that player
// (an account from before the sign-in is anonymous and may not touch the record).
void WithBoundAccount(const std::string& playerId, std::function<void(bool)> next) {
  Backend* b = Current();
  if (!b) {
    next(false);
    return;
  }
  auto account = b->CurrentAccount();
  // For player "123" the account "g123" is accepted as it is; anything else, no account included,
  // goes through a backend sign-in.
  if (account && account->id == "g" + playerId) {
    next(true);
    return;
  }
  b->SignInAnonymously([next](bool ok, const std::string& error) {
    if (!ok) Debug::Log("Cloud: backend sign-in failed: " + error);
    next(ok);
  });
}

// Steps 1 to 3 of both directions: signed in, reachable, a player id; `go` gets the id.
void Begin(const char* what, std::function<void(const std::string& playerId)> go) {
  CloudSaveServices& s = UserCloudHelper::Services();
  if (!s.IsSignedIn() || !Current()) {
    Debug::Log(std::string("Cloud: ") + what + " without a signed-in player");
    UserCloudHelper::onSyncCallbackWithResult(false);
    return;
  }
  Current()->CheckReachable([go](bool reachable) {
    if (!reachable || !Current()) {
      Notice(UserCloudHelper::kNoConnection);
      return;
    }
    UserCloudHelper::setupDatabase();
    std::string id = UserCloudHelper::Services().PlayerId();
    if (id.empty()) {
      UserCloudHelper::onSyncCallbackWithResult(false);
      return;
    }
    go(id);
  });
}

// Signs in through the game services when needed, then runs `next`; a failed sign-in is told to the player.
void SignedIn(std::function<void()> next) {
  if (UserCloudHelper::Services().IsSignedIn()) {
    next();
    return;
  }
  // The sign-in window shows its own progress; a loading window under it would only shine through.
  UserCloudHelper::Services().SignIn([next](bool ok) {
    if (!ok) {
      Notice(UserCloudHelper::kLoginError);
      return;
    }
    Debug::Log("User login ok");
    next();
  });
}

int OwnLevelsHere() {
  OwnLevelsCopy* own = UserCloudHelper::Services().OwnLevels();
  return own ? own->LocalCount() : -1;
}

}  // namespace

void UserCloudHelper::UseServices(CloudSaveServices* services) { g_services = services; }

void UserCloudHelper::UseBackend(Backend* backend) { g_backend = backend; }

CloudSaveServices& UserCloudHelper::Services() {
  // With no services installed callers still get an object, so they need no null check; it reports
  // signed out, and its SignIn fails.
  static CloudSaveServices unconnected;
  return g_services ? *g_services : unconnected;
}

std::string UserCloudHelper::setupDatabase() {
  // The backend was made with the configured database address; log it as the record's destination.
  const std::string& url = GameConfig::DATABASE_URL;
  Debug::Log("Cloud: dburl: " + (url.empty() ? std::string("(embedded)") : url));
  return CloudRecords::kRootNode;
}

void UserCloudHelper::showLoading() { DialogManager::GetOrCreate().ShowLoading("Loading"); }

void UserCloudHelper::hideLoading() { HideLoading(); }

void UserCloudHelper::doSaveLoadData(bool isSave) {
  if (!Services().IsSignedIn()) {
    // The call starts over after the sign-in, so IsSignedIn has to be true by the time SignIn
    // reports success; otherwise the sign-in would open again.
    SignedIn([isSave] { doSaveLoadData(isSave); });
    return;
  }
  Debug::Log("User logged in. Save data");
  showLoading();
  if (isSave)
    saveAllData();
  else
    loadAllData();
  // Not waiting for the transfer.
  Services().TrySyncCompletedLevels();
  Services().TryUpdateEditorButton();
}

void UserCloudHelper::saveAllData() {
  Begin("save", [](const std::string& playerId) {
    Time::setTimeScale(1);
    std::string stamp = TimeHelper::getCurrentTimeString();
    Debug::Log("Sync:LocalTime=" + stamp);
    UserData data;
    data.loadFromLocal();
    UserData::Dict dict = data.toDict();
    // Entry 0 takes the time of this save and entry 3 the check built from the loaded data,
    // whatever values toDict gave them.
    for (auto& [key, value] : dict) {
      if (key == "0") value = stamp;
      if (key == "3") value = data.buildMd5Check();
    }
    std::string json = CloudRecords::dictToJson(dict);
    Debug::Log("Json: " + json);

    // Stays null when no own levels travel, and Write then skips their record. The shared pointer
    // keeps the text alive until the account callback has run.
    std::shared_ptr<std::string> levels;
    if (OwnLevelsCopy* own = Services().OwnLevels()) {
      nlohmann::json record;
      std::string error;
      // Packing comes before the first write, so a level that cannot be packed stops the save with
      // the cloud copy unchanged.
      if (!own->Pack(&record, &error)) {
        Debug::Log("Cloud: own levels not packed: " + error);
        Finish(false, kNothingSaved + error);
        return;
      }
      // The replace handler swaps invalid UTF-8 for a substitute character, where the default
      // would throw on it.
      levels = std::make_shared<std::string>(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    WithBoundAccount(playerId, [playerId, json, levels, stamp](bool ok) {
      if (!ok) {
        onSyncCallbackWithResult(false);
        return;
      }
      CloudRecords::Write(kBackend, playerId, json, levels.get(), [stamp](CloudRecords::WriteResult result) {
        using W = CloudRecords::WriteResult;
        // The stamp and the backup change only after the whole write succeeded, so a failed save
        // keeps the undo offer.
        if (result == W::Ok) {
          UserDefault::setLastUpdateTime(stamp);
          UserDefault::Flush();
          // The cloud now holds this device's progress: undoing an older load would only go back further.
          CloudLoadBackup::Discard();
        }
        // LevelsFailed covers a refusal as well as a lost connection, so a second check tells them
        // apart: unreachable passes an empty reason, which Finish turns into the general failure
        // notice.
        if (result != W::LevelsFailed || !Current()) {
          onSyncCallbackWithResult(result == W::Ok);
          return;
        }
        // A server that answers but did not take the levels refused them: say so, trying later will not help.
        Current()->CheckReachable([](bool reachable) { Finish(false, reachable ? kLevelsRefused : std::string()); });
      });
    });
  });
}

void UserCloudHelper::loadAllData() {
  Begin("load", [](const std::string& playerId) {
    Debug::Log("user id: " + playerId);
    Time::setTimeScale(1);
    Debug::Log("callParseServerData ");
    WithBoundAccount(playerId, [playerId](bool ok) {
      if (!ok) {
        onSyncCallbackWithResult(false);
        return;
      }
      OwnLevelsCopy* own = Services().OwnLevels();
      CloudRecords::Read(kBackend, playerId, own, [](CloudRecords::ReadResult r) {
        if (!r.ok || !r.present) {
          if (r.ok) Debug::Log("Cloud: no record to load");
          onSyncCallbackWithResult(false);
          return;
        }
        // CheckProgress sets problem as well on a mismatch, so this test has to come first; after
        // the next one the player would get the detailed reason in place of the general notice.
        if (r.checkMismatch) {
          onSyncCallbackWithResult(false);
          return;
        }
        if (!r.problem.empty()) {
          Finish(false, kCloudCopyRefused + r.problem);
          return;
        }
        std::string error;
        // The time passed here is when the load was made, kept in the backup as "made"; it is not
        // the cloud copy's own stamp.
        if (!CloudLoadBackup::Apply(r.data, r.levels, Services().OwnLevels(), TimeHelper::getCurrentTimeString(),
                                    &error)) {
          Finish(false, kLoadNotApplied + error);
          return;
        }
        onSyncCallbackWithResult(true);
      });
    });
  });
}

void UserCloudHelper::onSyncCallbackWithResult(bool suc) {
  hideLoading();
  ConfirmDialog::ShowNotice(suc ? kSyncDone : kSyncFailed);
  AnalyticsHelper::Instance().TrackEvent(suc ? "cloud_sync_done" : "cloud_sync_fail");
  Services().TryUpdateEditorButton();
}

// Each step that fails ends in a notice and drops confirm, without the analytics event that Finish
// sends. The peek carries summaries alone: loadAllData reads the record again, so a confirmed load
// applies what the cloud holds by then.
void UserCloudHelper::PrepareSaveLoad(bool isSave, PeekCallback confirm) {
  SignedIn([isSave, confirm] {
    DialogManager::GetOrCreate().ShowLoading("Loading");
    Backend* b = Current();
    if (!b) {
      Notice(kSyncFailed);
      return;
    }
    b->CheckReachable([isSave, confirm](bool reachable) {
      std::string playerId = Services().PlayerId();
      if (!reachable || !Current()) {
        Notice(kNoConnection);
        return;
      }
      if (playerId.empty()) {
        Notice(kSyncFailed);
        return;
      }
      WithBoundAccount(playerId, [isSave, confirm, playerId](bool ok) {
        if (!ok) {
          Notice(kSyncFailed);
          return;
        }
        OwnLevelsCopy* own = Services().OwnLevels();
        CloudRecords::Read(kBackend, playerId, own, [isSave, confirm, own](CloudRecords::ReadResult r) {
          if (!r.ok) {
            Notice(kSyncFailed);
            return;
          }
          CloudPeek peek;
          peek.isSave = isSave;
          peek.local = CloudCopySummary::Local(OwnLevelsHere());
          if (r.present) {
            // With own levels connected, a missing level record (-1) is shown as 0 levels, so a
            // device with 3 counts as ahead when own levels are compared; without them -1 keeps
            // the count out.
            peek.cloud = CloudCopySummary::Of(r.data, r.data.lastUpdateTime, own ? std::max(r.levelCount, 0) : -1);
            // A save may go on with a problem here, as it replaces the refused copy; a load is
            // stopped below.
            peek.cloud.problem = r.problem;
          }
          if (!isSave && !peek.cloud.present) {
            Notice(kNoCloudCopy);
            return;
          }
          if (!isSave && !r.problem.empty()) {
            Notice(kCloudCopyRefused + r.problem);
            return;
          }
          // The other ways out hide the loading window through Notice; this one has to do it
          // itself.
          HideLoading();
          confirm(peek);
        });
      });
    });
  });
}

bool UserCloudHelper::CanUndoLoad() { return CloudLoadBackup::CanUndo(); }

void UserCloudHelper::UndoLoad() {
  std::string error;
  bool ok = CloudLoadBackup::Undo(Services().OwnLevels(), &error);
  Notice(ok ? std::string(kUndoDone) : kUndoFailed + error);
  // A successful undo uses up its backup, so the menu's undo offer has to be brought up to date.
  Services().TryUpdateEditorButton();
}

// ---- feedback ----

namespace {

void FinishFeedback(const UserCloudHelper::ResultCallback& callback, bool ok) {
  // The caller hears the result while the loading window is still up; an empty callback is
  // allowed.
  if (callback) callback(ok);
  HideLoading();
}

void WriteFeedback(const std::string& rootNode, const std::string& feedback, UserCloudHelper::ResultCallback callback) {
  Backend* backend = Current();
  if (!backend) {
    FinishFeedback(callback, false);
    return;
  }
  std::string path = rootNode + "/" + CommonUtils::GetTodayTimeString();
  backend->SetRawJson(path, feedback, [callback, path](bool ok) {
    Debug::Log(std::string("Feedback ") + (ok ? "stored at " : "not stored at ") + path);
    FinishFeedback(callback, ok);
  });
}

}  // namespace

void UserCloudHelper::SubmitFeedback(const std::string& feedback, ResultCallback callback,
                                     const std::string& rootNode) {
  DialogManager::GetOrCreate().ShowLoading("Loading");
  if (!Current()) {
    Debug::Log("Feedback: no backend");
    FinishFeedback(callback, false);
    return;
  }
  setupDatabase();
  Current()->CheckReachable([feedback, callback, rootNode](bool reachable) {
    Backend* backend = Current();
    if (!reachable || !backend) {
      Debug::Log("Feedback: server not reachable");
      FinishFeedback(callback, false);
      return;
    }
    // Feedback is not stored under a player's id, so whatever account is signed in will do, unlike
    // in WithBoundAccount, which compares the id.
    if (backend->CurrentAccount()) {
      WriteFeedback(rootNode, feedback, callback);
      return;
    }
    // Records are written by a signed-in player; an anonymous one serves.
    backend->SignInAnonymously([feedback, callback, rootNode](bool ok, const std::string& error) {
      if (!ok) {
        Debug::Log("Feedback: sign-in failed: " + error);
        FinishFeedback(callback, false);
        return;
      }
      WriteFeedback(rootNode, feedback, callback);
    });
  });
}

}  // namespace umb
