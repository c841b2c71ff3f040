#pragma once
#include <string>

#include "ui/dialogs/dialog.h"

namespace umb {

class AnimatedDotText;
class Image;
class Text;

/// The transfer window: a message with cycling dots, a bar and a whole-number percentage. Not dismissable.
class ProgressDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/ProgressDialog";

  /// Created and shown at 0 %; null when the template is missing.
  static ProgressDialog* ShowDialog();
  /// Clamped to 0..1; the text shows the whole percent below it ("12%" for 0.129).
  void SetProgress(float progress);
  void SetLoadingText(const std::string& text);
  float progress() const { return _progress; }

  Text* _progressText = nullptr;
  Image* _progressImg = nullptr;
  AnimatedDotText* _loadingText = nullptr;

  void Awake() override;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  float _progress = 0;
};

}  // namespace umb
