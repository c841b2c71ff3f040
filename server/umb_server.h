#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/server_core.h"

namespace httplib {
class Server;
}

namespace umb {

/// The HTTP(S) front of ServerCore: JSON over HTTP on its own threads.
class UmbServer {
 public:
  explicit UmbServer(ServerSettings settings);
  ~UmbServer();
  UmbServer(const UmbServer&) = delete;
  UmbServer& operator=(const UmbServer&) = delete;

  /// Binds and starts serving on a background thread; returns the port. Throws std::runtime_error on failure.
  int Start();
  /// Stops accepting, lets running requests finish and waits for them; every acknowledged write is committed.
  void Stop();
  int Port() const { return _port; }
  /// "http://host:port" (https with TLS).
  std::string Url() const;
  ServerCore& Core() { return *_core; }

 private:
  void InstallRoutes();
  void Log(const std::string& line);

  std::unique_ptr<ServerCore> _core;
  std::unique_ptr<httplib::Server> _http;
  std::thread _thread;
  std::mutex _logMutex;
  int _port = -1;
  int _listenSocket = -1;
  bool _tls = false;
};

}  // namespace umb
