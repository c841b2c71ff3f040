#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/backend/task_worker.h"

namespace httplib {
class Client;
}

namespace umb {

/// One answer of the server; status 0 means there was no answer (no connection, time-out).
struct HttpReply {
  int status = 0;
  std::string body;
  bool Ok() const { return status == 200; }
};

/// Identity this connection holds: the backend token and, after a game-services sign-in, the services token.
struct ConnectionIdentity {
  std::string backendToken;
  std::string backendUid;
  std::string backendName;
  std::string servicesToken;
  std::string servicesPlayerId;
  std::string servicesName;
};

/// What the HTTP backend and the game services share: the server address, the tokens (kept in the data folder
/// so that a later run is still signed in) and the background threads that do the requests.
class ServerConnection {
 public:
  /// `keepAlive` holds an in-process server that must outlive every request of this connection.
  ServerConnection(std::string baseUrl, std::string dataDir, int workerThreads, std::string caCertFile = {},
                   std::shared_ptr<void> keepAlive = nullptr);
  ~ServerConnection();

  const std::string& BaseUrl() const { return _baseUrl; }
  const std::string& DataDir() const { return _dataDir; }

  /// Runs `task` on a background thread.
  void Run(std::function<void()> task) { _worker->Run(std::move(task)); }

  /// A blocking request (background threads only). `token` goes in the Authorization header.
  HttpReply Send(const std::string& method, const std::string& path, const std::string& body,
                 const std::string& token) const;
  /// A client for streaming requests with progress.
  std::unique_ptr<httplib::Client> MakeClient() const;

  ConnectionIdentity Identity() const;
  void UpdateIdentity(const std::function<void(ConnectionIdentity&)>& change);

 private:
  void LoadIdentity();
  void SaveIdentity(const ConnectionIdentity& id) const;

  std::string _baseUrl;
  std::string _dataDir;
  std::string _caCertFile;
  mutable std::mutex _mutex;
  ConnectionIdentity _identity;
  std::shared_ptr<void> _keepAlive;
  std::unique_ptr<TaskWorker> _worker;  // last: finishes its queue while everything above still exists
};

}  // namespace umb
