/*
 * Shows a shared level's verified times and starts races against a ghost. ShowDialog stores the
 * level, opens the window with a loading line and asks FunctionManager for the board; the reply
 * goes through SetBoard, which fills the texts and enables the race buttons. Both race buttons
 * hide the window and call the static Race, which fetches a ghost, hands it to GhostRequest and
 * then plays or downloads the level. BoardText formats the same board as one block of text without
 * needing a dialog.
 */
#include "online/level_board_dialog.h"

#include "online/function_manager.h"
#include "online/online_level_info_dialog.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "play/ghost_request.h"
#include "play/local_runs.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

LevelBoardDialog* LevelBoardDialog::ShowDialog(const OnlineLevelData& level) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<LevelBoardDialog>(kTemplatePath);
  if (!d) return nullptr;
  // Set before the board is requested: SetBoard looks up the local run by _level.Id, and the race
  // buttons pass _level on.
  d->_level = level;
  if (d->_title) d->_title->SetText(level.Name);
  d->Show();
  // The reply can arrive after the window is gone, so the callback holds a Ref and stops when
  // Get() gives null.
  Ref<LevelBoardDialog> self(d);
  FunctionManager::Instance().GetLevelBoard(level.Id, -1, [self](std::optional<LevelBoard> board) {
    LevelBoardDialog* d = self.Get();
    if (!d) return;
    if (!board) {
      // A failed request replaces only the loading line; SetBoard is not run, so the other texts
      // stay as they were.
      if (d->_rows) d->_rows->SetText("The times could not be loaded");
      return;
    }
    d->SetBoard(*board);
  });
  return d;
}

// Builds the text line by line, each addition bringing its own leading newline. A board with one
// entry and myRank 0 gives two lines: the heading and "1. name   time".
std::string LevelBoardDialog::BoardText(const LevelBoard& board) {
  std::string text = "BEST TIMES";
  if (board.top.empty()) text += "\nNo verified time yet";
  for (const auto& e : board.top)
    text += "\n" + std::to_string(e.rank) + ". " + e.name + "   " + LevelBoard::TimeText(e.frames);
  // A rank of zero or less means the player has no verified time, and the line is left out.
  if (board.myRank > 0) text += "\n\nYOU: #" + std::to_string(board.myRank) + "   " + LevelBoard::TimeText(board.myFrames);
  if (board.runState == "verifying") text += "\nChecking your run...";
  else if (board.runState == "refused") text += "\nYour last run did not count:\n" + board.runReason;
  return text;
}

// Writes names and times into two separate texts, one line per entry in both, so line n of one
// belongs to line n of the other. Whoever adds a line to one column must add it to the other.
void LevelBoardDialog::SetBoard(const LevelBoard& board) {
  std::string rows, times;
  for (const auto& e : board.top) {
    rows += (rows.empty() ? "" : "\n") + std::to_string(e.rank) + ".  " + e.name;
    times += (times.empty() ? "" : "\n") + LevelBoard::TimeText(e.frames);
  }
  if (_rows) _rows->SetText(board.top.empty() ? std::string("No verified time yet") : rows);
  if (_times) _times->SetText(times);
  if (_mine)
    _mine->SetText(board.myRank > 0 ? "YOU  #" + std::to_string(board.myRank) + "   " + LevelBoard::TimeText(board.myFrames)
                                    : std::string("No verified time of yours yet"));
  // Any state but these two clears the line, so a message from an earlier board does not linger.
  if (_run) {
    if (board.runState == "verifying") _run->SetText("Your last run is being checked");
    else if (board.runState == "refused") _run->SetText("Your last run did not count: " + board.runReason);
    else _run->SetText("");
  }
  if (_btnRaceRecord) _btnRaceRecord->interactable = !board.top.empty();
  // A run kept on this device is enough, even when the server has no rank for the player; Race
  // falls back to that same run.
  if (_btnRaceMine) _btnRaceMine->interactable = board.myRank > 0 || LocalRuns::Best(_level.Id).has_value();
}

// Works without a dialog: the level is copied into the callbacks, so the caller's reference need
// not outlive this call.
void LevelBoardDialog::Race(const OnlineLevelData& level, bool ownBest) {
  OnlineLevelData model = level;
  auto play = [model](std::optional<GhostPath> path, const std::string& name) {
    if (!path) {
      ConfirmDialog::ShowNotice(kNoGhost);
      return;
    }
    // The ghost is set before the level is started or downloaded, so that the request is already
    // in place when play begins.
    GhostRequest::Set(model.Id, std::move(*path), name);
    if (UserDefault::IsDownloadOnlineLevel(model.Id, model.UploadDate)) OnlineLevelInfoDialog::PlayLevel(model);
    else OnlineLevelInfoDialog::DownloadAndPlay(model);
  };
  // One's own best: the verified run on the server, else the one kept on this device.
  FunctionManager::Instance().GetLevelGhost(model.Id, -1, ownBest, [play, model, ownBest](std::optional<GhostPath> path,
                                                                                             const std::string& name) {
    // Only a race against one's own best may use the local run. For the record holder a missing
    // path goes on to `play`, which shows the notice instead of starting the level.
    if (!path && ownBest)
      if (auto best = LocalRuns::Best(model.Id)) return play(std::move(best->path), "YOUR BEST");
    play(std::move(path), ownBest ? std::string("YOUR BEST") : name);
  });
}

void LevelBoardDialog::OnButtonRaceRecordTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
  Race(_level, false);
}

void LevelBoardDialog::OnButtonRaceMineTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
  Race(_level, true);
}

void LevelBoardDialog::OnButtonCloseTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

// Builds the window's object tree and stores the widgets in the dialog's fields, which the other
// methods test for null before use.
GameObject* LevelBoardDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("LevelBoardDialog", parent, {0, 0}, {700, 620});
  UiBuilder::DressPanel(root, {1.0f, 0.78f, 0.32f, 0.45f});
  // Zero x and y scale keeps the panel invisible until something scales it up.
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<LevelBoardDialog>();
  Transform* t = root->transform();
  GameObject* heading = UiBuilder::Centered("Heading", t, {0, 262}, {560, 40});
  UiBuilder::AddText(heading, "BEST TIMES", 34, {1.0f, 0.85f, 0.45f, 1}, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* title = UiBuilder::Centered("LevelName", t, {0, 222}, {560, 32});
  d->_title = UiBuilder::AddText(title, "", 22, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  GameObject* list = UiBuilder::Centered("List", t, {0, 34}, {560, 330});
  UiStyle::MakeRounded(UiBuilder::AddFill(list, {0.05f, 0.07f, 0.12f, 0.85f}), {1.0f, 0.82f, 0.35f, 0.25f});
  // The columns share the 560-wide list without overlapping: Rows spans -260 to 120 and Times 120
  // to 260, leaving 20 free at either edge.
  GameObject* rows = UiBuilder::Centered("Rows", list->transform(), {-70, 0}, {380, 310});
  d->_rows = UiBuilder::AddText(rows, "Loading...", 24, UiStyle::kText, TextAlignH::Left, TextAlignV::Top);
  d->_rows->lineSpacing = 1.15f;
  GameObject* times = UiBuilder::Centered("Times", list->transform(), {190, 0}, {140, 310});
  d->_times = UiBuilder::AddText(times, "", 24, {1.0f, 0.85f, 0.45f, 1}, TextAlignH::Right, TextAlignV::Top, true);
  // Font size, line spacing and top alignment must match those of Rows, or the times drift away
  // from their names.
  d->_times->lineSpacing = 1.15f;
  GameObject* mine = UiBuilder::Centered("Mine", t, {0, -160}, {560, 34});
  d->_mine = UiBuilder::AddText(mine, "", 24, UiStyle::kAccent, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* run = UiBuilder::Centered("Run", t, {0, -194}, {640, 28});
  d->_run = UiBuilder::AddText(run, "", 18, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  d->_btnRaceRecord = UiBuilder::TextButton("ButtonRaceRecord", t, {-155, -256}, {290, 66}, "RACE THE RECORD",
                                            {1.0f, 0.75f, 0.35f, 1}, 22);
  d->_btnRaceRecord->onClick.AddListener([d] { d->OnButtonRaceRecordTouched(); });
  d->_btnRaceMine = UiBuilder::TextButton("ButtonRaceMine", t, {155, -256}, {290, 66}, "RACE MY BEST",
                                          UiStyle::kAccentGood, 22);
  d->_btnRaceMine->onClick.AddListener([d] { d->OnButtonRaceMineTouched(); });
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  return root;
}

}  // namespace umb
