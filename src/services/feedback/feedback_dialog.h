#pragma once
#include <nlohmann/json.hpp>
#include <memory>
#include <string>

#include "ui/dialogs/dialog.h"

namespace umb {

class Button;
class TextField;

/// A player's rating feedback as stored: keys "level", "star", "review" in this order.
struct UserReview {
  int level = 0;
  int star = 0;
  std::string review;
  nlohmann::ordered_json ToJson() const { return {{"level", level}, {"star", star}, {"review", review}}; }
};

/// The feedback form that follows a rating below five stars; its text goes to the "feedback" records.
class FeedbackDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/FeedbackDialog";
  static constexpr const char* kRootNode = "feedback";

  /// Created with the chosen stars (-1 for none), shown; null when the template is missing.
  static FeedbackDialog* ShowDialog(int star);

  int star() const { return _star; }
  void OnTextChanged(const std::string& text);
  void OnButtonSubmitTouched();
  void OnButtonCloseTouched();

  // Parts of the template.
  Button* _submitButton = nullptr;
  TextField* _textField = nullptr;
  int _star = -1;

  void Start() override;
  static GameObject* BuildTemplate(Transform* parent);

 private:
  bool _sending = false;
};

}  // namespace umb
