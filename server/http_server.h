#pragma once
#include <memory>
#include <string>

#include "server/router.h"
#include "server/server_settings.h"

namespace umb {

/// The network side of the server: event loops (Boost.Asio) that hold any number of connections without a
/// thread each, HTTP/1.1 (Boost.Beast) with TLS when a certificate is set, and the request workers.
class HttpServer {
 public:
  /// Loads the TLS certificate when the settings name one; throws std::runtime_error when it cannot.
  HttpServer(const Router& router, const ServerSettings& settings, std::function<void(const std::string&)> log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Binds and starts serving; returns the port. Throws std::runtime_error when it cannot listen.
  int Start();
  /// Stops accepting, drops connections that wait for a request, answers every request already read in full,
  /// then joins the threads.
  void Stop();
  bool Tls() const;
  /// Connections open now.
  int OpenConnections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace umb
