#pragma once
#include <array>
#include <memory>

#include "platform/engine/math_types.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Button;

/// The review prompt. Its timing comes from the remote configuration: the first prompt after level
/// LEVEL_TO_SHOW, then every LEVEL_SHOW_INCREASE levels (an increment of 0 or less: no prompt after the first).
/// Five stars open the store page; fewer (or none) open the feedback form.
class ReviewDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/ReviewDialog";
  static inline int LEVEL_TO_SHOW = 7;
  static inline int LEVEL_SHOW_INCREASE = 10;

  /// Created and shown; null when the template is missing.
  static ReviewDialog* ShowDialog();
  /// After each campaign win: shows the prompt when the stored current level is due (and the player has
  /// neither reviewed nor declined). True when it was shown.
  static bool CheckShowReviewDialog();
  /// Whether a prompt is due at stored current level `level`.
  static bool IsPromptLevel(int level);

  void OnStarTouched(int index);
  void OnReviewButtonTouched();
  void OnLaterButtonTouched();
  void OnNeverButtonTouched();
  int selectedStars() const { return _selectedStars; }

  // Parts of the template.
  std::array<Button*, 5> _starButtons{};
  Rgba _disableColor{149 / 255.0f, 165 / 255.0f, 166 / 255.0f, 1};
  Rgba _selectedColor{241 / 255.0f, 196 / 255.0f, 15 / 255.0f, 1};
  int _selectedStars = -1;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void SetStarColor(Button* star, Rgba color);
};

/// The older form of the review window: the same parts and defaults, no behaviour of its own.
class ReviewDlgController : public Dialog {
 public:
  std::array<Button*, 5> _starButtons{};
  Rgba _disableColor{149 / 255.0f, 165 / 255.0f, 166 / 255.0f, 1};
  Rgba _selectedColor{241 / 255.0f, 196 / 255.0f, 15 / 255.0f, 1};
  int _selectedStars = -1;
};

}  // namespace umb
