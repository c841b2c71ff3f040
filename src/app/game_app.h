#pragma once
#include <string>

#include "app/app_options.h"
#include "app/service_set.h"

namespace umb {

/// Puts the game together: systems, online services, scenes and templates, the first scene, the frame loop.
class GameApp {
 public:
  explicit GameApp(AppOptions options) : _options(std::move(options)) {}
  /// Returns the process exit code.
  int Run();

  /// Everything Run does before the frame loop: systems, services, content, the first scene. Returns 0 when the
  /// game is ready for frames (benchmarks drive them), else the exit code, with the reason on stderr.
  int Start();
  /// Flushes progress and takes everything down; safe after a failed Start.
  void Shutdown();

 private:
  /// Chooses the game's data folder beside the program (or UMB_DATA_DIR) and says which in the log.
  void FindGameData();
  bool InstallSystems(std::string& error);
  bool ConnectBackend(std::string& error);
  void CreatePersistentObjects();
  /// --server, then UMB_SERVER_URL, then the profile's "server.url" file; empty runs the embedded server.
  std::string ServerUrl() const;
  std::string StartScene() const;
  AppOptions _options;
  ServiceSet _services;
};

}  // namespace umb
