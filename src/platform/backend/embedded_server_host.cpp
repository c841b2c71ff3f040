#include "platform/backend/embedded_server_host.h"

#include <fstream>

#include "server/umb_server.h"

namespace umb {

std::shared_ptr<UmbServer> StartEmbeddedServer(const std::string& dataDir, const BackendOptions& options) {
  ServerSettings settings;
  settings.listenHost = "127.0.0.1";
  settings.port = 0;
  settings.dbUrl = "sqlite:" + dataDir + "/server.sqlite";
  settings.threads = 4;
  settings.ioThreads = 1;
  // Only this machine reaches it, and whoever can reach it can read its store file: per-address rates would only
  // get in the way of the player's own game.
  settings.limits = LimitSettings::Relaxed();
  settings.pbkdf2Iterations = options.pbkdf2Iterations;
  if (!options.levelKeyText.empty()) settings.levelKeyText = options.levelKeyText;
  // The same check as a public server's, by the same program: one at a time on the player's own machine.
  settings.verifierPath = options.verifierPath;
  settings.verifierProcesses = 1;
  // The embedded server's request lines go to a log file in the data folder, not to the game's console.
  auto log = std::make_shared<std::ofstream>(dataDir + "/server.log", std::ios::app);
  auto logMutex = std::make_shared<std::mutex>();
  settings.logSink = [log, logMutex](const std::string& line) {
    std::lock_guard lock(*logMutex);
    *log << line << '\n';
    log->flush();
  };
  auto server = std::make_shared<UmbServer>(std::move(settings));
  server->Start();
  return server;
}

}  // namespace umb
