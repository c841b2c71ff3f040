#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "server/level_validator.h"

namespace umb {

/// Everything an operator may set; the defaults suit a small public server.
struct ServerSettings {
  std::string listenHost = "127.0.0.1";
  int port = 8080;  // 0 picks a free port
  std::string dbUrl = "sqlite:umbrafen.sqlite";
  int threads = 8;
  int pbkdf2Iterations = 210000;  // tests lower it; stored per account so it can rise later
  std::size_t maxBodyBytes = 1024 * 1024;
  std::size_t maxLevelFileBytes = 512 * 1024;
  std::size_t maxRecordBytes = 64 * 1024;
  /// A player's whole cloud copy: the progress record and the own-level record together.
  std::size_t maxCloudCopyBytes = 960 * 1024;
  std::size_t maxFeedbackBytes = 4 * 1024;
  int readTimeoutSeconds = 15;
  int writeTimeoutSeconds = 15;
  std::int64_t sessionLifetimeDays = 180;
  std::string certFile;  // TLS when both are given
  std::string keyFile;
  std::string levelKeyText = DefaultLevelKeyText();
  bool logRequests = true;
  /// Where log lines go; stderr when empty.
  std::function<void(const std::string&)> logSink;
};

}  // namespace umb
