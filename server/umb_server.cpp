/*
 * Joins the core, the router and the HTTP server and runs their lifecycle. Routes go in before the
 * HttpServer is built over the router, and Start brings up HTTP first, verification second. Lines
 * from the router, the request log and verification meet in Log.
 */
#include "server/umb_server.h"

#include <iostream>

#include "server/api_routes.h"
#include "server/http_server.h"

namespace umb {

UmbServer::UmbServer(ServerSettings settings)
    : _core(std::make_unique<ServerCore>(std::move(settings))),
      _router(std::make_unique<Router>([this](const std::string& line) { Log(line); })) {
  ApiRoutes::Install(*_router, *_core);
  std::function<void(const std::string&)> requestLog;
  // Method, path, status and sizes only: tokens travel in headers and passwords in bodies, neither is logged.
  if (_core->Settings().logRequests) requestLog = [this](const std::string& line) { Log(line); };
  _http = std::make_unique<HttpServer>(*_router, _core->Settings(), std::move(requestLog));
}

UmbServer::~UmbServer() { Stop(); }

void UmbServer::Log(const std::string& line) {
  const auto& sink = _core->Settings().logSink;
  if (sink) {
    sink(line);
    return;
  }
  // Only the fallback to standard error takes the lock; a configured sink is called without it.
  std::lock_guard lock(_logMutex);
  std::cerr << line << '\n';
}

int UmbServer::Start() {
  _port = _http->Start();
  _core->Verification().Start([this](const std::string& line) { Log(line); });
  return _port;
}

// Runs again from the destructor after an explicit call, so both inner stops have to bear a
// repeat.
void UmbServer::Stop() {
  if (_http) _http->Stop();
  _core->Verification().Stop();
}

int UmbServer::OpenConnections() const { return _http->OpenConnections(); }

std::string UmbServer::Url() const {
  std::string host = _core->Settings().listenHost;
  if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
  return std::string(_http->Tls() ? "https://" : "http://") + host + ":" + std::to_string(_port);
}

}  // namespace umb
