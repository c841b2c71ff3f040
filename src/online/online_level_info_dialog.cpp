/*
 * Shows one shared level and lets the player vote on it, report it, see its times and play it.
 * SetData copies the record into _model, fills the widgets and starts two requests, for the board
 * line and the picture, whose replies check that the dialog is alive and still shows that level.
 * Votes take effect on the device at once, and UndoRefusedVote reverses them if the server says
 * no. Playing and downloading are static and work on a copied record, so they do not depend on the
 * dialog.
 */
#include "online/online_level_info_dialog.h"

#include <algorithm>

#include "core/flow_services.h"
#include "core/global_data_manager.h"
#include "online/function_manager.h"
#include "online/icon_difficulty.h"
#include "online/level_board_dialog.h"
#include "online/level_thumbnail.h"
#include "online/online_level_item_view.h"
#include "online/report_level_dialog.h"
#include "online/online_level_menu.h"
#include "online/rate_diff_dialog.h"
#include "online/transfer_progress.h"
#include "online/upload_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {
namespace {

// If the stored list cannot be read, the level counts as not completed and the dialog still opens.
bool Completed(const std::string& id) {
  try {
    return UserDefault::IsCompletedOnlineLevel(id);
  } catch (const std::exception&) {
    return false;
  }
}

// True only for a downloaded copy with this record's upload date. An unreadable list counts as no
// copy, which leads to a download.
bool CurrentCopy(const OnlineLevelData& m) {
  try {
    return UserDefault::IsDownloadOnlineLevel(m.Id, m.UploadDate);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The dialog comes up without data and may be null; the caller has to follow with SetData, as
// ShowFor does.
OnlineLevelInfoDialog* OnlineLevelInfoDialog::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<OnlineLevelInfoDialog>(kTemplatePath);
  if (d) d->Show();
  return d;
}

void OnlineLevelInfoDialog::Start() {
  Dialog::Start();
  // Tracked here and not in SetData, which runs again for the same dialog when a vote is undone.
  AnalyticsHelper::Instance().TrackConversion(AnalyticsHelper::Conversion::LevelInfoShow);
}

void OnlineLevelInfoDialog::SetData(const OnlineLevelData& data) {
  // Assigned first because UpdateRating reads _model, and the replies requested below compare
  // their id with _model.Id.
  _model = data;
  if (_levelName) _levelName->SetText(data.Name);
  if (_userName) _userName->SetText("By " + data.UserName);
  if (_downloadText) _downloadText->SetText(std::to_string(data.Downloads));
  if (_levelId) _levelId->SetText("ID: " + data.Id);
  if (_completeObject) _completeObject->SetActive(Completed(data.Id));
  UpdateRating();
  if (_iconHard) _iconHard->SetDifficult(data.Difficulty);
  if (_btnRateDiff) _btnRateDiff->interactable = !UserDefault::IsOnlineLevelDiffRated(data.Id);
  SetLevelCompleted(Completed(data.Id));
  if (_btnReport) _btnReport->interactable = !ReportLevelDialog::IsReported(data.Id);
  if (_boardLine) {
    // Cleared so that the line of a previously shown level does not stay while the new request
    // runs, or for good if it fails.
    _boardLine->SetText("");
    Ref<OnlineLevelInfoDialog> self(this);
    std::string id = data.Id;
    FunctionManager::Instance().GetLevelBoard(id, -1, [this, self, id](std::optional<LevelBoard> board) {
      // SetData may have switched the dialog to another level in the meantime; a late reply for
      // the old one is dropped.
      if (!self.Get() || _model.Id != id || !board) return;
      // The first entry of `top` is presented as the record, so the list has to arrive with the
      // best time first.
      std::string line = board->top.empty() ? std::string("No verified time yet")
                                            : "RECORD  " + LevelBoard::TimeText(board->top[0].frames) + "  " +
                                                  board->top[0].name;
      if (board->myRank > 0)
        line += "     YOU  #" + std::to_string(board->myRank) + "  " + LevelBoard::TimeText(board->myFrames);
      _boardLine->SetText(line);
    });
  }
  if (_thumbnail) {
    Ref self = this;
    std::string id = data.Id;
    LevelThumbnail::Request(data, [this, self, id](const UiSprite& s) {
      // An invalid sprite means the level could not be drawn; the dark placeholder then stays.
      if (!IsAlive(self) || _model.Id != id || !s.valid()) return;
      _thumbnail->sprite = s;
      // White replaces the placeholder's dark fill colour set in BuildTemplate.
      _thumbnail->color = {1, 1, 1, 1};
    });
  }
}

void OnlineLevelInfoDialog::UpdateRating() {
  if (_likeText) _likeText->SetText(std::to_string(_model.Like));
  if (_dislikeText) _dislikeText->SetText(std::to_string(_model.Dislike));
  // A single stored flag per level covers like and dislike, so voting one way disables both
  // buttons.
  bool canRate = !UserDefault::IsOnlineLevelRated(_model.Id);
  if (_btnLike) _btnLike->interactable = canRate;
  if (_btnDislike) _btnDislike->interactable = canRate;
}

void OnlineLevelInfoDialog::SetLevelCompleted(bool completed) {
  for (GameObject* o : _completedObjects) o->SetActive(completed);
}

// Passes the whole updated record to the listener; with ShowFor that listener copies it into the
// menu's records.
void OnlineLevelInfoDialog::Changed() {
  if (_changedCallback) _changedCallback(_model);
}

// Works by level id because the dialog that sent the vote may be closed, or showing another level,
// when the refusal arrives. Callers must clear the stored rated flag first: SetData reads it to
// decide whether the vote buttons work again.
void OnlineLevelInfoDialog::UndoRefusedVote(const std::string& id, const std::function<void(OnlineLevelData&)>& undo) {
  OnlineLevelMenu::ChangeRecords(id, undo);
  if (DialogManager* dm = DialogManager::Instance())
    for (Dialog* d : dm->dialogs())
      if (auto* info = dynamic_cast<OnlineLevelInfoDialog*>(d); info && info->_model.Id == id) {
        // Each open dialog has its own copy of the record, so `undo` is applied here as well as to
        // the menu's records.
        undo(info->_model);
        info->SetData(info->_model);
      }
  FlowServices::Installed().ShowToast(kVoteNotSent);
}

// Counts the vote on the device before the server answers: set the flag, raise the count, refresh
// the widgets, tell the listener, then send.
void OnlineLevelInfoDialog::Rate(bool isGood) {
  AudioManager::playSound(SoundType::CLICK);
  if (UserDefault::IsOnlineLevelRated(_model.Id)) return;
  // Set before sending, so a second tap during the request stops at the check above.
  UserDefault::SetOnlineLevelRated(_model.Id, true);
  (isGood ? _model.Like : _model.Dislike) += 1;
  UpdateRating();
  Changed();
  // The reply uses only the copied id and direction, not `this`, and so works after the dialog has
  // closed.
  std::string id = _model.Id;
  FunctionManager::Instance().RateLevel(id, isGood, [id, isGood](bool ok) {
    if (ok) return;
    // Refused or lost: the device must not keep a vote the server never counted.
    UserDefault::SetOnlineLevelRated(id, false);
    UndoRefusedVote(id, [isGood](OnlineLevelData& r) {
      std::int64_t& n = isGood ? r.Like : r.Dislike;
      // Takes the single vote back: 10 likes became 11 and return to 10. The floor keeps a record
      // that already stands at 0 from going negative.
      n = std::max<std::int64_t>(0, n - 1);
    });
  });
  AnalyticsHelper::Instance().TrackConversion(isGood ? AnalyticsHelper::Conversion::RateLevelLike
                                                     : AnalyticsHelper::Conversion::RateLevelDislike);
}

// Two callbacks share the outcome: OnVoteAnswered handles the server's reply and the hide handler
// takes over the chosen value. If the window hides first, the value is applied and a later refusal
// undoes it; if the refusal comes first, `refused` makes the hide handler do nothing.
void OnlineLevelInfoDialog::OnButtonRateDiffTouched() {
  AudioManager::playSound(SoundType::CLICK);
  RateDiffDialog* vote = RateDiffDialog::ShowDialog(_model.Id, _model.Difficulty, _model.DifficultyCount);
  if (!vote) return;
  std::string id = _model.Id;
  // Kept so that a refusal can write the earlier difficulty back.
  float before = _model.Difficulty;
  // The answer may come before or after the window has closed; a refusal wins either way.
  auto refused = std::make_shared<bool>(false);
  vote->OnVoteAnswered = [id, before, refused](bool counted) {
    if (counted) return;
    *refused = true;
    // The flag is cleared before the undo, whose SetData then enables the difficulty button again.
    UserDefault::SetOnlineLevelDiffRated(id, false);
    UndoRefusedVote(id, [before](OnlineLevelData& r) { r.Difficulty = before; });
  };
  Ref self = this;
  vote->OnDialogDidHide([this, self, vote, refused] {
    // Without the `refused` test, hiding after a refusal would store the level as rated once more.
    if (!IsAlive(self) || *refused) return;
    _model.Difficulty = vote->Difficulty;
    if (_iconHard) _iconHard->SetDifficult(_model.Difficulty);
    Changed();
    // Closing the window without voting leaves the level unrated and the button usable.
    if (vote->HasRated) {
      UserDefault::SetOnlineLevelDiffRated(_model.Id, true);
      if (_btnRateDiff) _btnRateDiff->interactable = false;
    }
  });
}

void OnlineLevelInfoDialog::OnButtonCloseTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

void OnlineLevelInfoDialog::OnButtonBoardTouched() {
  AudioManager::playSound(SoundType::CLICK);
  LevelBoardDialog::ShowDialog(_model);
}

void OnlineLevelInfoDialog::OnButtonReportTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (ReportLevelDialog* report = ReportLevelDialog::ShowDialog(_model.Id)) {
    Ref<OnlineLevelInfoDialog> self(this);
    // Attached to both events because the report may be accepted before or after its window hides;
    // whichever comes last sees the final state.
    auto refresh = [this, self] {
      if (self.Get() && _btnReport) _btnReport->interactable = !ReportLevelDialog::IsReported(_model.Id);
    };
    report->OnDialogDidHide(refresh);
    report->OnReported(refresh);
  }
}

void OnlineLevelInfoDialog::OnButtonPlayTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (CurrentCopy(_model)) PlayLevel(_model);
  else DownloadAndPlay(_model);
}

// Agreeing leads through DownloadAndPlay back to PlayLevel, so the question can come up again if
// there is still no readable file.
void OnlineLevelInfoDialog::AskToDownloadAgain(const OnlineLevelData& model) {
  if (ConfirmDialog* ask = ConfirmDialog::ShowConfirm(kLevelErrorAsk))
    ask->SetResultCallback([model](bool yes) {
      if (yes) DownloadAndPlay(model);
    });
}

// Plays whatever file is stored under the id and does not compare dates; callers decide beforehand
// whether that copy is current.
void OnlineLevelInfoDialog::PlayLevel(const OnlineLevelData& model) {
  std::string text = UploadManager::ReadFile(model.Id);
  if (text.empty()) {
    AskToDownloadAgain(model);
    return;
  }
  GlobalDataManager::Instance().DoPlayOnlineLevel(model.Id, text, model.Difficulty);
}

// PlayLevel is passed as the follow-up and runs only if Download gets as far as recording the
// level.
void OnlineLevelInfoDialog::DownloadAndPlay(const OnlineLevelData& model) { Download(model, PlayLevel); }

OnlineLevelInfoDialog* OnlineLevelInfoDialog::ShowFor(const OnlineLevelData& model) {
  OnlineLevelInfoDialog* dialog = ShowDialog();
  if (!dialog) return nullptr;
  dialog->SetData(model);
  // Captures nothing from the caller, so votes made later in the dialog still reach the menu's
  // records.
  dialog->OnDataChanged([](const OnlineLevelData& changed) {
    OnlineLevelMenu::ChangeRecords(changed.Id, [&changed](OnlineLevelData& r) { r = changed; });
  });
  return dialog;
}

// Shows progress, fetches the file and, unless an early return is taken, records the level and
// calls `then`. Cancelled, damaged and kept-old-copy outcomes return before the record is written.
void OnlineLevelInfoDialog::Download(const OnlineLevelData& model, std::function<void(const OnlineLevelData&)> then) {
  ProgressDialog* progress = TransferProgress::Show("Downloading");
  LevelTransferPtr transfer = UploadManager::Instance().DownloadLevel(
      model,
      [](float f) {
        // The progress window is looked up afresh each time and not captured, since it may already
        // be gone when a callback runs.
        if (ProgressDialog* p = TransferProgress::Top()) p->SetProgress(f);
      },
      [model, then](UploadManager::DownloadResult result) {
        ProgressDialog* p = TransferProgress::Top();
        if (result == UploadManager::DownloadResult::Cancelled) {
          if (p) p->Hide();
          return;  // the player said no: nothing counted, nothing kept
        }
        FunctionManager::Instance().DownloadLevel(model.Id, nullptr);
        if (p) {
          p->SetProgress(1);
          p->Hide();
        }
        // Leaves before the downloaded list is touched, so damaged data does not enter it as a
        // current copy.
        if (result == UploadManager::DownloadResult::Damaged) {
          ConfirmDialog::ShowNotice(kDamagedNotice);
          return;
        }
        if (result != UploadManager::DownloadResult::Ok && OnlineLevelItemView::IsInDownloadedList(model.Id) &&
            !UploadManager::ReadFile(model.Id).empty()) {
          // An older copy is kept as it was: its record keeps its date, or the failed download of the new version
          // would pass the old one off as current.
          if (ConfirmDialog* ask = ConfirmDialog::ShowConfirm(kLevelErrorAsk))
            ask->SetResultCallback([model, then](bool yes) {
              if (yes) Download(model, then);
            });
          // If the kept copy has date 5 and the listed version date 8, the record stays at 5,
          // CurrentCopy remains false, and the next play tries the download again.
          return;
        }
        // The stored record carries the UploadDate that CurrentCopy compares later. List and rows
        // are updated before `then`, which may start the level.
        UserDefault::AddDownloadOnlineLevel(model.ToJson());
        OnlineLevelMenu::RefreshRows();
        if (then) then(model);
      });
  // Comes after DownloadLevel because the cancel offer needs the transfer that call returns.
  TransferProgress::OfferCancel(progress, transfer);
}

// Builds the panel and fills the dialog's widget fields; texts start empty and get their content
// from SetData.
GameObject* OnlineLevelInfoDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("OnlineLevelInfoDialog", parent, {0, 0}, {900, 580});
  UiBuilder::DressPanel(root, {0.2f, 0.82f, 1.0f, 0.45f});
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<OnlineLevelInfoDialog>();
  Transform* t = root->transform();
  auto text = [t](const std::string& name, Vec2 pos, Vec2 size, float font, Rgba color, TextAlignH h, bool bold) {
    GameObject* o = UiBuilder::Centered(name, t, pos, size);
    Text* tx = UiBuilder::AddText(o, "", font, color, h, TextAlignV::Middle, bold);
    // Wrapping is off so that a long level or user name stays on one line and does not run into
    // the line beneath.
    tx->wrap = false;
    return tx;
  };
  d->_levelName = text("LevelName", {0, 236}, {720, 52}, 40, UiStyle::kText, TextAlignH::Center, true);
  d->_userName = text("UserName", {0, 192}, {720, 32}, 22, UiStyle::kTextDim, TextAlignH::Center, false);
  d->_levelId = text("LevelId", {0, 160}, {720, 26}, 17, UiStyle::kTextDim, TextAlignH::Center, false);

  // 384 by 224 is exactly twice LevelThumbnail's 192 by 112, so pictures scale evenly without
  // distortion. Changing one size means changing the other in the same ratio.
  GameObject* thumb = UiBuilder::Centered("Thumbnail", t, {-196, 18}, {384, 224});
  d->_thumbnail = UiBuilder::AddFill(thumb, {0.08f, 0.1f, 0.16f, 1});
  // A child of the thumbnail, so the badge moves with it; SetData switches it on or off by the
  // stored completion.
  GameObject* done = UiBuilder::Rect("Completed", thumb->transform(), {0, 1}, {0, 1}, {0, 1}, {8, -8}, {124, 30});
  UiStyle::MakeRounded(UiBuilder::AddFill(done, UiStyle::kAccentGood), UiStyle::kAccentGood);
  UiBuilder::AddText(UiBuilder::Stretched("Text", done->transform()), "FINISHED", 17, {0.03f, 0.1f, 0.05f, 1},
                     TextAlignH::Center, TextAlignV::Middle, true);
  d->_completeObject = done;

  auto label = [t](const std::string& name, const std::string& caption, Vec2 pos) {
    GameObject* o = UiBuilder::Centered(name, t, pos, {150, 30});
    UiBuilder::AddText(o, caption, 18, UiStyle::kTextDim, TextAlignH::Left, TextAlignV::Middle, true);
  };
  label("DownloadsLabel", "DOWNLOADS", {90, 110});
  d->_downloadText = text("Downloads", {230, 110}, {120, 34}, 26, UiStyle::kAccent, TextAlignH::Right, true);
  d->_btnLike = UiBuilder::TextButton("ButtonLike", t, {130, 48}, {170, 56}, "LIKE", UiStyle::kAccentGood, 24);
  d->_btnLike->onClick.AddListener([d] { d->OnButtonLikeTouched(); });
  d->_likeText = text("Likes", {290, 48}, {110, 34}, 26, UiStyle::kAccentGood, TextAlignH::Right, true);
  d->_btnDislike = UiBuilder::TextButton("ButtonDislike", t, {130, -16}, {170, 56}, "DISLIKE", UiStyle::kAccentBad, 24);
  d->_btnDislike->onClick.AddListener([d] { d->OnButtonDislikeTouched(); });
  d->_dislikeText = text("Dislikes", {290, -16}, {110, 34}, 26, UiStyle::kAccentBad, TextAlignH::Right, true);
  d->_btnRateDiff = UiBuilder::TextButton("ButtonRateDiff", t, {130, -80}, {170, 56}, "DIFFICULTY",
                                          {1.0f, 0.85f, 0.3f, 1}, 22);
  d->_btnRateDiff->onClick.AddListener([d] { d->OnButtonRateDiffTouched(); });
  GameObject* icon = UiBuilder::Centered("IconDifficulty", t, {290, -80}, {72, 48});
  UiBuilder::AddFill(icon, {1, 1, 1, 1});
  d->_iconHard = icon->AddComponent<IconDifficulty>();

  GameObject* board = UiBuilder::Centered("BoardLine", t, {-196, -118}, {384, 30});
  d->_boardLine = UiBuilder::AddText(board, "", 17, {1.0f, 0.85f, 0.45f, 1}, TextAlignH::Center, TextAlignV::Middle, true);
  d->_boardLine->wrap = false;

  Button* play = UiBuilder::TextButton("ButtonPlay", t, {0, -200}, {300, 80}, "PLAY", UiStyle::kAccentGood, 34);
  play->onClick.AddListener([d] { d->OnButtonPlayTouched(); });
  d->_btnBoard = UiBuilder::TextButton("ButtonBoard", t, {300, -200}, {220, 64}, "BEST TIMES", {1.0f, 0.75f, 0.35f, 1}, 24);
  d->_btnBoard->onClick.AddListener([d] { d->OnButtonBoardTouched(); });
  // The holder pins the button to the panel's top left corner; the button's offset of {65, -22} is
  // half the holder's 130 by 44.
  GameObject* reportAt = UiBuilder::Rect("ReportCorner", t, {0, 1}, {0, 1}, {0, 1}, {16, -16}, {130, 44});
  d->_btnReport = UiBuilder::TextButton("ButtonReport", reportAt->transform(), {65, -22}, {130, 44}, "REPORT",
                                        UiStyle::kAccentBad, 18);
  d->_btnReport->onClick.AddListener([d] { d->OnButtonReportTouched(); });
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  return root;
}

}  // namespace umb
