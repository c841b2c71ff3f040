#pragma once
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace umb {

struct BackendOptions {
  int workerThreads = 4;
  std::string caCertFile;  // extra trusted CA for an https server (e.g. a self-signed test server)
  // Embedded server only:
  int pbkdf2Iterations = 100000;
  std::string levelKeyText;  // the game's level key; empty keeps the server's default
  /// The program that checks recorded wins (umbrafen-verify beside the game); without one, shares and runs
  /// wait unchecked.
  std::string verifierPath;
};

/// The game's backend: an HTTP client of `serverUrl`, or with an empty URL the embedded server run in-process on
/// loopback over "<dataDir>/server.sqlite". Session and fetched configuration are kept in `dataDir`.
/// Throws std::runtime_error when the embedded server cannot start (the data folder is not writable).
std::shared_ptr<Backend> MakeBackend(const std::string& serverUrl, const std::string& dataDir,
                                     const BackendOptions& options = {});

}  // namespace umb
