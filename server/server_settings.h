#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/level_validator.h"
#include "server/limit_settings.h"
#include "server/verifier_process.h"

namespace umb {

class SqlDatabase;

/// Opens the store named by a URL with up to `connections` connections; throws SqlError when it cannot.
using StoreOpener = std::function<std::unique_ptr<SqlDatabase>(const std::string& url, int connections)>;

/// Everything an operator may set; the defaults suit a small public server.
struct ServerSettings {
  std::string listenHost = "127.0.0.1";
  int port = 8080;  // 0 picks a free port
  std::string dbUrl = "sqlite:umbrafen.sqlite";
  /// Which stores the URL may name; empty means SQLite only (the PostgreSQL store lives in umbrafen-server).
  StoreOpener openStore;
  int threads = 8;    // request workers (and PostgreSQL connections): the handlers that wait for the store
  int ioThreads = 0;  // network event loops; 0 = one per core, at most 8
  int pbkdf2Iterations = 210000;  // tests lower it; stored per account so it can rise later
  std::size_t maxBodyBytes = 1024 * 1024;
  std::size_t maxLevelFileBytes = 512 * 1024;
  std::size_t maxRecordBytes = 64 * 1024;
  /// A player's whole cloud copy: the progress record and the own-level record together.
  std::size_t maxCloudCopyBytes = 960 * 1024;
  std::size_t maxFeedbackBytes = 4 * 1024;
  int readTimeoutSeconds = 15;   // a whole request, headers and body, from its first byte
  int writeTimeoutSeconds = 15;  // a whole answer
  int idleTimeoutSeconds = 30;   // a kept-alive connection waiting for its next request
  std::size_t maxHeaderBytes = 8 * 1024;
  std::size_t maxHeaderCount = 64;
  int maxRequestsPerConnection = 1000;
  int maxConnections = 20000;
  int maxConnectionsPerAddress = 256;
  /// Requests of one address waiting for a worker at once; more are refused with 429.
  int maxQueuedPerAddress = 256;
  /// Requests of all addresses waiting for a worker; more are refused with 503.
  int maxQueued = 4096;
  /// A load balancer at this address names the client in the last X-Forwarded-For entry; empty trusts none.
  std::string trustedProxy;
  std::int64_t sessionLifetimeDays = 180;
  std::string certFile;  // TLS when both are given
  std::string keyFile;
  std::string levelKeyText = DefaultLevelKeyText();
  LimitSettings limits;
  /// The program that replays recorded wins (umbrafen-verify); without one, shares and runs wait unchecked.
  std::string verifierPath;
  /// Checks running at once (each is a process of its own).
  int verifierProcesses = 2;
  VerifierLimits verifierLimits;
  /// The program that draws the web pages' level pictures in the same sandbox; the verifier when empty.
  std::string picturePath;
  bool logRequests = true;
  /// Where log lines go; stderr when empty.
  std::function<void(const std::string&)> logSink;
};

}  // namespace umb
