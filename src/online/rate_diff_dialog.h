#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/dialogs/dialog.h"

namespace umb {

/// The difficulty vote: Easy, Medium or Hard. A vote updates the shown mean at once and is sent without
/// waiting; the answer reaches OnVoteAnswered (which may run after this dialog is gone).
class RateDiffDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/RateDiffDialog";

  static RateDiffDialog* ShowDialog(const std::string& levelId, float diff, std::int64_t diffCount);

  const std::string& LevelId() const { return _levelId; }
  float Difficulty = 0;
  std::int64_t DifficultyCount = 0;
  bool HasRated = false;
  /// True when the server counted the vote.
  std::function<void(bool counted)> OnVoteAnswered;

  void OnButtonEasyTouched() { Vote(1); }
  void OnButtonMediumTouched() { Vote(2); }
  void OnButtonHardTouched() { Vote(3); }
  void OnButtonCloseTouched();

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void Vote(int vote);
  std::string _levelId;
};

}  // namespace umb
