#pragma once
#include <functional>
#include <string>

#include "ui/dialogs/dialog.h"

namespace umb {

/// Reporting a shared level: one of four reasons, once per level on this device (the server counts one report per
/// player). A level enough players report is hidden until a moderator has looked at it.
class ReportLevelDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/ReportLevelDialog";
  static constexpr const char* kThanks = "Thank you: your report was sent";
  static constexpr const char* kSignIn = "Please sign in to your game account to report a level";
  static constexpr const char* kReportedKey = "rp_";

  static ReportLevelDialog* ShowDialog(const std::string& levelId);
  static bool IsReported(const std::string& levelId);

  /// "offensive_name", "impossible", "broken" or "other".
  void Report(const std::string& reason);
  void OnButtonCloseTouched();
  /// Called once the server has the report (or already had it); the dialog may be gone by then.
  void OnReported(std::function<void()> done) { _onReported = std::move(done); }

  static GameObject* BuildTemplate(Transform* parent);

 private:
  std::string _levelId;
  bool _sent = false;
  std::function<void()> _onReported;
};

}  // namespace umb
