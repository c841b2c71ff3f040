#pragma once
#include <string>

namespace umb {

/// The system's text clipboard. With a window it is the desktop's (SDL's); headless, and in tests, a text held by
/// the process stands in, so copies and pastes behave the same without a display.
class SystemClipboard {
 public:
  static void SetText(const std::string& text);
  /// The clipboard's text, "" when it holds none (or no text).
  static std::string GetText();
  /// Forgets the headless text (tests).
  static void ResetHeadless();
};

}  // namespace umb
