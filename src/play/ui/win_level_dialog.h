#pragma once
#include <string>

#include "platform/engine/ref.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Text;

/// The end of an editor test play or a shared level: attempts, total and winning time (and the score for a
/// shared level), replay, edit (editor) and menu; fireworks once it has opened outside the editor.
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

  Ref<GameObject> _iconDiff;
  Text* _leftText = nullptr;
  Text* _statText = nullptr;
  Ref<GameObject> _btnEditObject;
  std::string _fireworks = kFireworksTemplate;

  void Start() override;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void OnShown();
  void DoMenu();
  int _diffIndex = 0;
  bool _acted = false;
};

}  // namespace umb
