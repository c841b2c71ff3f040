#pragma once
#include <string>

#include "app/app_options.h"

namespace umb {

/// Puts the game together: systems, scenes and templates, the first scene, the frame loop.
class GameApp {
 public:
  explicit GameApp(AppOptions options) : _options(std::move(options)) {}
  /// Returns the process exit code.
  int Run();

 private:
  bool InstallSystems(std::string& error);
  void RegisterContent();
  std::string StartScene() const;
  AppOptions _options;
};

}  // namespace umb
