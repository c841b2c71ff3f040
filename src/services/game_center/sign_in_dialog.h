#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/dialog.h"

namespace umb {

class Button;
class SegmentedControl;
class Text;
class TextField;

/// The platform's sign-in screen: a player name and a password, signing in to an existing player or creating
/// a new one, with a plain message when the name is taken, the password is wrong or the server cannot be
/// reached. The result (signed in or not) arrives once the window has closed.
class SignInDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/SignInDialog";
  enum class Mode { SignIn = 0, Create = 1 };

  using ResultCallback = std::function<void(bool signedIn)>;
  /// Created, shown; null when the template is missing.
  static SignInDialog* ShowDialog(ResultCallback callback);
  /// The open sign-in window, or null.
  static SignInDialog* Current();
  /// Another caller waiting for the same result (runs after the first callback).
  void AddResultListener(ResultCallback listener);

  void SetMode(Mode mode);
  Mode mode() const { return _mode; }
  /// Checks the fields, then asks the game services; the window closes on success.
  void OnButtonSubmitTouched();
  void OnButtonCancelTouched();
  const std::string& Message() const;
  bool isBusy() const { return _busy; }

  // Parts of the template.
  SegmentedControl* _modeControl = nullptr;
  TextField* _nameField = nullptr;
  TextField* _passwordField = nullptr;
  Text* _messageText = nullptr;
  Button* _submitButton = nullptr;
  Button* _cancelButton = nullptr;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void ShowMessage(const std::string& message, bool error);
  void SetBusy(bool busy);
  void Finished(bool ok);

  Mode _mode = Mode::SignIn;
  ResultCallback _callback;
  std::vector<ResultCallback> _listeners;
  bool _busy = false;
  bool _signedIn = false;
};

}  // namespace umb
