/*
 * Sends blocking HTTP requests and keeps the identity both in memory and in a JSON file in the
 * data folder. The constructor loads that file, Identity hands out copies, and UpdateIdentity
 * changes and saves under one lock. Send does not read the stored identity: its caller chooses the
 * token to pass.
 */
#include "platform/backend/server_connection.h"

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace umb {
namespace {

constexpr const char* kSessionFile = "backend_session.json";

// Written to a temporary file first so that a crash never leaves half a session file; readable only by the owner.
bool WriteFileAtomically(const std::string& path, const std::string& content) {
  // Beside the target, so the rename stays on one file system and replaces the old file in one
  // step.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  // A short write counts as failure, and fsync comes before the rename so that the final name
  // never points at content not yet flushed.
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && ::fsync(fd) == 0;
  // close stands first because && stops at the first false: the other way round, a failed write
  // would leave the descriptor open.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace

ServerConnection::ServerConnection(std::string baseUrl, std::string dataDir, int workerThreads, std::string caCertFile,
                                   std::shared_ptr<void> keepAlive)
    : _baseUrl(std::move(baseUrl)),
      _dataDir(std::move(dataDir)),
      _caCertFile(std::move(caCertFile)),
      _keepAlive(std::move(keepAlive)),
      _worker(std::make_unique<TaskWorker>(workerThreads)) {
  // The HTTP client writes without MSG_NOSIGNAL: a server that closes in the middle of an upload must fail that
  // request, not end the game.
  static const bool kIgnoreSigpipe = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)kIgnoreSigpipe;
  while (!_baseUrl.empty() && _baseUrl.back() == '/') _baseUrl.pop_back();
  // Needs no lock: the object is not shared until the constructor returns, and the worker has no
  // tasks yet.
  LoadIdentity();
}

// Runs the queued tasks and joins, so the last reference must not be dropped inside one of them: a
// thread cannot join itself.
ServerConnection::~ServerConnection() { _worker.reset(); }

std::unique_ptr<httplib::Client> ServerConnection::MakeClient() const {
  auto client = std::make_unique<httplib::Client>(_baseUrl);
  client->set_connection_timeout(5, 0);
  // Limits each wait for data, not the whole transfer, so a long download may take more than 30
  // seconds while bytes keep coming.
  client->set_read_timeout(30, 0);
  client->set_write_timeout(30, 0);
  client->set_tcp_nodelay(true);
  client->enable_server_certificate_verification(true);
  if (!_caCertFile.empty()) client->set_ca_cert_path(_caCertFile.c_str());
  return client;
}

// Each call has its own client, so worker threads share none. A method other than GET or PUT is
// sent as POST, and GET ignores `body`.
HttpReply ServerConnection::Send(const std::string& method, const std::string& path, const std::string& body,
                                 const std::string& token) const {
  auto client = MakeClient();
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  httplib::Result res = method == "GET"   ? client->Get(path.c_str(), headers)
                        : method == "PUT" ? client->Put(path.c_str(), headers, body, "application/json")
                                          : client->Post(path.c_str(), headers, body, "application/json");
  HttpReply reply;
  // True for an answer of whatever status: a 404 arrives as 404 with its body, while no answer
  // leaves status 0.
  if (res) {
    reply.status = res->status;
    reply.body = res->body;
  }
  return reply;
}

ConnectionIdentity ServerConnection::Identity() const {
  std::lock_guard lock(_mutex);
  return _identity;
}

// `change` runs with the non-recursive _mutex held, so it must not call Identity or
// UpdateIdentity.
void ServerConnection::UpdateIdentity(const std::function<void(ConnectionIdentity&)>& change) {
  // Saved under the lock so that the file always holds the latest identity.
  std::lock_guard lock(_mutex);
  change(_identity);
  SaveIdentity(_identity);
}

void ServerConnection::LoadIdentity() {
  if (_dataDir.empty()) return;
  std::ifstream in(_dataDir + "/" + kSessionFile);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  // A damaged session file only means signing in again.
  if (j.is_discarded() || !j.is_object()) return;
  // A missing or non-string field reads as empty, so a number under "backend_token" loads as no
  // token.
  auto text = [&](const char* k) { return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string(); };
  _identity.backendToken = text("backend_token");
  _identity.backendUid = text("backend_uid");
  _identity.backendName = text("backend_name");
  _identity.servicesToken = text("services_token");
  _identity.servicesPlayerId = text("services_player_id");
  _identity.servicesName = text("services_name");
}

void ServerConnection::SaveIdentity(const ConnectionIdentity& id) const {
  if (_dataDir.empty()) return;
  nlohmann::json j = {{"backend_token", id.backendToken},       {"backend_uid", id.backendUid},
                      {"backend_name", id.backendName},         {"services_token", id.servicesToken},
                      {"services_player_id", id.servicesPlayerId}, {"services_name", id.servicesName}};
  WriteFileAtomically(_dataDir + "/" + kSessionFile, j.dump());
}

}  // namespace umb
