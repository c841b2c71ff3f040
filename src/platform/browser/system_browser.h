#pragma once
#include <functional>
#include <string>

namespace umb {

/// The system browser, for pages outside the game (the store page). Headless runs and runs without a video
/// device open nothing and say so in the log.
class SystemBrowser {
 public:
  using Opener = std::function<bool(const std::string& url)>;
  /// True when the page was handed to the browser.
  static bool Open(const std::string& url);
  /// Replaces how pages are opened (tests); null restores the system browser.
  static void SetOpener(Opener opener);
};

}  // namespace umb
