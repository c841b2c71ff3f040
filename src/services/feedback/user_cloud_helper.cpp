/*
 * Sends one feedback record through a chain of asynchronous steps: reachability check, anonymous
 * sign-in if no account is present, then the write. Each way out of the chain goes through Finish,
 * which reports the result and removes the loading window. The backend pointer is shared by the
 * whole chain and is read again between steps.
 */
#include "services/feedback/user_cloud_helper.h"

#include <memory>

#include "core/common_utils.h"
#include "core/game_config.h"
#include "platform/backend/backend.h"
#include "platform/log/debug.h"
#include "ui/dialogs/dialog_manager.h"

namespace umb {

namespace {

void HideLoading() {
  // Instance may be null here, in which case there is no window to hide.
  if (DialogManager* m = DialogManager::Instance()) m->HideLoading();
}

// The callback may be empty. It runs before the loading window is hidden, so whatever it opens
// appears while that window is still requested.
void Finish(const UserCloudHelper::ResultCallback& callback, bool ok) {
  if (callback) callback(ok);
  HideLoading();
}

// Not owned: nothing here deletes it, and null means no backend is installed.
Backend* g_backend = nullptr;

// The installed backend at the time of each step (it may have been replaced meanwhile).
Backend* Current() { return g_backend; }

void Write(const std::string& rootNode, const std::string& feedback,
           UserCloudHelper::ResultCallback callback) {
  Backend* backend = Current();
  if (!backend) {
    Finish(callback, false);
    return;
  }
  // The key is taken at write time, after the check and any sign-in, so it can be later than the
  // touch on the button.
  std::string path = rootNode + "/" + CommonUtils::GetTodayTimeString();
  backend->SetRawJson(path, feedback, [callback, path](bool ok) {
    Debug::Log(std::string("Feedback ") + (ok ? "stored at " : "not stored at ") + path);
    Finish(callback, ok);
  });
}

}  // namespace

void UserCloudHelper::UseBackend(Backend* backend) { g_backend = backend; }

void UserCloudHelper::SubmitFeedback(const std::string& feedback, ResultCallback callback,
                                     const std::string& rootNode) {
  DialogManager::GetOrCreate().ShowLoading("Loading");
  // On this path the callback runs before SubmitFeedback returns, so a caller must set its own
  // state before the call.
  if (!Current()) {
    Debug::Log("Feedback: no backend");
    Finish(callback, false);
    return;
  }
  // The backend was made with the configured database address; log it as the record's destination.
  const std::string& url = GameConfig::DATABASE_URL;
  Debug::Log("Cloud: dburl: " + (url.empty() ? std::string("(embedded)") : url));
  // The values are captured by copy because the caller's strings may be gone when the answer
  // arrives.
  Current()->CheckReachable([feedback, callback, rootNode](bool reachable) {
    Backend* backend = Current();
    if (!reachable || !backend) {
      Debug::Log("Feedback: server not reachable");
      Finish(callback, false);
      return;
    }
    // An account that is already present is reused, so no new anonymous one is made.
    if (backend->CurrentAccount()) {
      Write(rootNode, feedback, callback);
      return;
    }
    // Records are written by a signed-in player; an anonymous one serves.
    backend->SignInAnonymously([feedback, callback, rootNode](bool ok, const std::string& error) {
      if (!ok) {
        Debug::Log("Feedback: sign-in failed: " + error);
        Finish(callback, false);
        return;
      }
      Write(rootNode, feedback, callback);
    });
  });
}

}  // namespace umb
