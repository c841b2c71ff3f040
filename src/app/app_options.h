#pragma once
#include <optional>
#include <string>
#include <vector>

namespace umb {

/// Command-line options of the game binary.
struct AppOptions {
  bool headless = false;
  /// Headless frames keep the clock's pace (60 a second) instead of running as fast as they can.
  bool realtime = false;
  long long frames = 0;  // 0: until quit
  std::string inputScript;
  std::string profile = "default";
  std::string dataDir;  // empty: the XDG data folder
  std::string scene;    // empty: the main menu
  std::string serverUrl;
  std::string openLevel;  // a shared level's id, from --open-level or an umbrafen://level/ID link
  struct Shot {
    long long frame;
    std::string path;
  };
  std::vector<Shot> screenshots;
  int width = 1280;
  int height = 720;
  /// --size was given: the window keeps that size even when it does not fit the display.
  bool sizeGiven = false;
  bool fullscreen = false;
  bool software = false;  // SDL's software renderer also in a window
  bool showHelp = false;
};

/// Parses argv; on a bad option returns nothing and sets `error` to a message for the user.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();

}  // namespace umb
