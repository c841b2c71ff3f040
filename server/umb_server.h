#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "server/router.h"
#include "server/server_core.h"

namespace umb {

class HttpServer;

/// The server: ServerCore behind its HTTP(S) API.
class UmbServer {
 public:
  /// Opens the store and loads the TLS certificate; throws when either fails.
  explicit UmbServer(ServerSettings settings);
  ~UmbServer();
  UmbServer(const UmbServer&) = delete;
  UmbServer& operator=(const UmbServer&) = delete;

  /// Binds and starts serving on background threads; returns the port. Throws std::runtime_error on failure.
  int Start();
  /// Stops accepting, answers the requests already read and waits for them; every acknowledged write is committed.
  void Stop();
  int Port() const { return _port; }
  /// "http://host:port" (https with TLS).
  std::string Url() const;
  ServerCore& Core() { return *_core; }
  const Router& Routes() const { return *_router; }
  int OpenConnections() const;

 private:
  void Log(const std::string& line);

  std::mutex _logMutex;
  std::unique_ptr<ServerCore> _core;
  std::unique_ptr<Router> _router;
  std::unique_ptr<HttpServer> _http;
  int _port = -1;
};

}  // namespace umb
