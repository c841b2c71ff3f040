#include "editor/levels/level_share_flow.h"

#include <algorithm>
#include <memory>

#include "editor/levels/my_level_model.h"
#include "editor/levels/my_levels_controller.h"
#include "online/auth_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "online/function_manager.h"
#include "online/transfer_progress.h"
#include "online/upload_manager.h"
#include "persistence/user_default.h"
#include "play/local_runs.h"
#include "services/analytics/analytics_helper.h"
#include "services/game_center/game_center_helper.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/progress_dialog.h"

namespace umb {

namespace {

using AH = AnalyticsHelper;

void Failed() {
  ConfirmDialog::ShowNotice(LevelShareFlow::kFailed);
  AH::Instance().TrackConversion(AH::Conversion::ShareLevelFailed);
  AH::Instance().TrackShareLevel("error");
}

void CloseProgress() {
  if (ProgressDialog* p = TransferProgress::Top()) {
    p->SetProgress(1);
    p->Hide();
  }
}


// Backend, game services and the callable functions signed in; the result is that of the last step taken.
void SignIn(std::function<void(bool)> done) {
  AuthManager& auth = AuthManager::Instance();
  if (auth.LoggedIn() && GameCenterHelper::IsLoggedIn()) {
    done(true);
    return;
  }
  auth.Login([done](bool ok) {
    if (!ok) {
      done(false);
      return;
    }
    FunctionManager::Instance().Login(done);
  });
}

}  // namespace

std::optional<RecordedRun> LevelShareFlow::WinningRun(const std::string& dataKey) {
  return LocalRuns::Best(LocalRuns::KeyOf(LevelPlayType::Editor, -1, dataKey));
}

void LevelShareFlow::OnShareLevelAtIndex(MyLevelsController* list, int index) {
  if (!list || index < 0 || index >= static_cast<int>(list->_levels.size())) return;
  AH::Instance().TrackConversion(AH::Conversion::ShareLevelStart);
  AH::Instance().TrackShareLevel("start");
  const MyLevelModel& model = list->_levels[static_cast<std::size_t>(index)];
  // The server shares only what it has seen won: the winning test play goes with the level. A level verified
  // before test play kept its run (or on another device) has none to send and is played to the end again.
  if (!UserDefault::IsEditorLevelVerify(model.DataKey) || !WinningRun(model.DataKey)) {
    ConfirmDialog::ShowNotice(kNotVerified);
    AH::Instance().TrackShareLevel("no_verify");
    return;
  }
  if (AuthManager::Instance().LoggedIn()) {
    DoShareLevel(list, index);
    return;
  }
  DialogManager::GetOrCreate().ShowLoading("Loading");
  Ref<MyLevelsController> ref = list;
  SignIn([ref, index](bool ok) {
    if (!ok) {
      if (DialogManager* dm = DialogManager::Instance()) dm->HideLoading();
      ConfirmDialog::ShowNotice(kLoginFirst);
      AH::Instance().TrackShareLevel("no_login");
      return;
    }
    DoShareLevel(ref.Get(), index);
  });
}

void LevelShareFlow::DoShareLevel(MyLevelsController* list, int index) {
  if (DialogManager* dm = DialogManager::Instance()) dm->HideLoading();
  if (!list || index < 0 || index >= static_cast<int>(list->_levels.size())) {
    Failed();
    return;
  }
  const MyLevelModel model = list->_levels[static_cast<std::size_t>(index)];
  std::optional<RecordedRun> run = WinningRun(model.DataKey);
  if (!run) {
    ConfirmDialog::ShowNotice(kNotVerified);
    return;
  }
  const std::string displayName = AuthManager::Instance().DisplayName;
  Ref<MyLevelsController> ref = list;
  ProgressDialog* progress = TransferProgress::Show("Sharing");
  // Filled once the transfer exists: a CANCEL ends it through the same done callback as a failure.
  auto running = std::make_shared<std::weak_ptr<LevelTransfer>>();
  LevelTransferPtr transfer = UploadManager::Instance().UploadFile(
      model.DataKey,
      [](float f) {
        if (ProgressDialog* p = TransferProgress::Top()) p->SetProgress(std::min(f, 0.99f));
      },
      [model, displayName, ref, running, run = *run](std::int64_t size) {
        if (ProgressDialog* p = TransferProgress::Top()) p->SetProgress(0.99f);
        if (LevelTransferPtr t = running->lock(); t && t->IsCancelled()) {
          CloseProgress();  // the player stopped it: nothing shared, nothing to tell
          return;
        }
        if (size < 0) {
          CloseProgress();
          Failed();
          return;
        }
        FunctionManager::Instance().ShareLevel(
            model.Name, displayName, size, model.DataKey, model.OnlineLevelId, run,
            [model, ref](const std::string& onlineId) {
              CloseProgress();
              StoreAnswer(ref.Get(), model.DataKey, onlineId);
              if (onlineId.empty()) {
                Failed();
                return;
              }
              ConfirmDialog::ShowNotice(kSucceeded);
              // Listed once the server has replayed the run: the row follows its check.
              if (MyLevelsController* list = ref.Get()) list->RefreshOnlineStates();
              AH::Instance().TrackConversion(AH::Conversion::ShareLevelSuccess);
              AH::Instance().TrackShareLevel("done");
            });
      });
  *running = transfer;
  TransferProgress::OfferCancel(progress, transfer);
}

void LevelShareFlow::StoreAnswer(MyLevelsController* list, const std::string& dataKey, const std::string& onlineId) {
  // A refused share keeps the id the level was shared under before: clearing it would make the next share a
  // second copy online and leave the first one beyond its author's reach.
  if (onlineId.empty()) return;
  std::vector<MyLevelModel> stored = list ? list->_levels : MyLevelModel::LoadList();
  for (auto& level : stored)
    if (level.DataKey == dataKey) level.OnlineLevelId = onlineId;
  if (list) {
    list->_levels = stored;
    list->SaveLevels();
    list->UpdateUi();
  } else {
    MyLevelModel::SaveList(stored);
  }
}

}  // namespace umb
