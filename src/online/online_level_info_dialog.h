#pragma once
#include <functional>
#include <string>
#include <vector>

#include "online/online_level_data.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Button;
class IconDifficulty;
class Image;
class Text;

/// A shared level's info window: picture, counts, difficulty, finished mark, the record and the player's rank;
/// play (downloading first when there is no current copy), like, dislike, the difficulty vote, the board of
/// verified times (with races against ghosts) and a report. A vote the server refuses is taken back
/// on the device: its count, its flag and the buttons return to how they were.
class OnlineLevelInfoDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/OnlineLevelInfoDialog";
  static constexpr const char* kLevelErrorAsk = "Level error! Do you want to download again?";
  static constexpr const char* kDamagedNotice = "This level file is damaged, so it was not kept. Please try again later.";
  static constexpr const char* kVoteNotSent = "Your vote could not be sent";

  using ChangedCallback = std::function<void(const OnlineLevelData&)>;

  static OnlineLevelInfoDialog* ShowDialog();

  void SetData(const OnlineLevelData& data);
  const OnlineLevelData& Model() const { return _model; }
  void UpdateRating();
  void SetLevelCompleted(bool completed);
  void OnDataChanged(ChangedCallback callback) { _changedCallback = std::move(callback); }

  void OnButtonPlayTouched();
  void OnButtonLikeTouched() { Rate(true); }
  void OnButtonDislikeTouched() { Rate(false); }
  void OnButtonRateDiffTouched();
  void OnButtonCloseTouched();
  void OnButtonBoardTouched();
  void OnButtonReportTouched();

  /// The play flow: the kept file is played, or the player is asked to download it again.
  static void PlayLevel(const OnlineLevelData& model);
  /// "Level error! Do you want to download again?"; yes downloads and plays.
  static void AskToDownloadAgain(const OnlineLevelData& model);
  /// The download flow with its progress window (which can cancel it), then the play flow.
  static void DownloadAndPlay(const OnlineLevelData& model);
  /// The download flow with its progress window; `then` follows a finished transfer (failed or not: a
  /// failed one is caught by the empty read of the play flow), not a damaged or cancelled one; a failed one over
  /// a kept older copy asks to download again.
  static void Download(const OnlineLevelData& model, std::function<void(const OnlineLevelData&)> then);
  /// The dialog over the current scene for `model`, its changes shown in the browser's rows.
  static OnlineLevelInfoDialog* ShowFor(const OnlineLevelData& model);

  Text* _levelName = nullptr;
  Text* _userName = nullptr;
  Text* _downloadText = nullptr;
  Text* _likeText = nullptr;
  Text* _dislikeText = nullptr;
  Text* _levelId = nullptr;
  Button* _btnLike = nullptr;
  Button* _btnDislike = nullptr;
  Button* _btnRateDiff = nullptr;
  GameObject* _completeObject = nullptr;
  IconDifficulty* _iconHard = nullptr;
  std::vector<GameObject*> _completedObjects;
  Image* _thumbnail = nullptr;
  Text* _boardLine = nullptr;  ///< the record and the player's own rank
  Button* _btnBoard = nullptr;
  Button* _btnReport = nullptr;

  void Start() override;
  static GameObject* BuildTemplate(Transform* parent);

 private:
  void Rate(bool isGood);
  void Changed();
  /// Takes back a refused vote everywhere the record is shown.
  static void UndoRefusedVote(const std::string& id, const std::function<void(OnlineLevelData&)>& undo);

  OnlineLevelData _model;
  ChangedCallback _changedCallback;
};

}  // namespace umb
