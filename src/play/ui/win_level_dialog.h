#pragma once
#include <string>

#include "platform/engine/routine.h"
#include "platform/engine/ref.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Text;

/// The end of an editor test play or a shared level: attempts, total and winning time (and the score for a
/// shared level), replay, edit (editor) and menu; fireworks once it has opened outside the editor. A shared level
/// also shows its board of verified times (updated once the server has checked this run) and offers a race
/// against the record holder's ghost.
class WinLevelDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/WinLevelDialog";
  static constexpr const char* kFireworksTemplate = "Effects/Fireworks";

  /// Created, filled and shown; null when the template is missing.
  static WinLevelDialog* ShowDialog(int attempt, float totalTime, float time, int score, float diff);
  void SetStatistics(int attempt, float totalTime, float time, int score);
  /// The difficulty picture: 1 easy for 1 <= diff < 1.7, 2 medium below 2.6, 3 hard from 2.6, else 0 (none).
  void SetDiff(float diff);
  int diffIndex() const { return _diffIndex; }

  void OnButtonReplayTouched();
  void OnButtonEditTouched();
  void OnButtonMenuTouched();
  void OnButtonRaceTouched();

  Ref<GameObject> _iconDiff;
  Text* _leftText = nullptr;
  Text* _statText = nullptr;
  Ref<GameObject> _btnEditObject;
  Ref<GameObject> _btnRaceObject;
  Ref<GameObject> _boardObject;
  Text* _boardText = nullptr;
  std::string _fireworks = kFireworksTemplate;

  void Start() override;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void OnShown();
  /// Asks for the board until the check of this run has ended (a few seconds at most).
  Routine FollowBoard();
  void DoMenu();
  int _diffIndex = 0;
  bool _acted = false;
};

}  // namespace umb
