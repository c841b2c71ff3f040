#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/umb_server.h"

namespace umb::test {

/// One answer as a client saw it; status 0 when there was none (refused, reset, timed out).
struct Reply {
  int status = 0;
  std::string body;
  std::string retryAfter;
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

/// A plain TCP connection to the server for what no polite client sends: raw bytes, slowly, from another
/// loopback address (127.0.0.0/8 is all this machine), and minimal HTTP/1.1 over it with keep-alive.
class RawConnection {
 public:
  RawConnection(int port, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return _fd >= 0; }
  bool Send(const std::string& bytes);
  /// One request and its answer (Content-Length framing); status 0 when the answer does not come in `limit`.
  Reply Request(const std::string& method, const std::string& path, const std::string& body = {},
                const std::string& token = {}, std::chrono::milliseconds limit = std::chrono::seconds(5));
  /// The next answer on the connection, without sending anything.
  Reply Read(std::chrono::milliseconds limit = std::chrono::seconds(5));
  /// Whether the server closes the connection within `limit` (reads and drops what comes before).
  bool ClosedWithin(std::chrono::milliseconds limit);

 private:
  int _fd = -1;
  std::string _pending;
};

/// The real server on a random loopback port over SQLite in a temporary folder (or the store URL given), with
/// its log lines captured. Shares and runs are checked by the verifier double (UMB_VERIFIER_DOUBLE) unless
/// `tweak` names the real verifier; `tweak` changes the settings before it starts.
class LiveServer {
 public:
  explicit LiveServer(const std::function<void(ServerSettings&)>& tweak = {}, const std::string& dbUrl = {});
  ~LiveServer();

  int Port() const { return _server->Port(); }
  UmbServer& Server() { return *_server; }
  std::string Log();

  Reply Send(const std::string& method, const std::string& path, const std::string& body = {},
             const std::string& token = {}, const std::string& contentType = "application/json");
  Reply Call(const std::string& function, const nlohmann::json& data, const std::string& token = {});
  /// Whether a new connection gets 200 from /v1/health within `limit`.
  bool Healthy(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));
  /// A game-services account and a backend token bound to it: {token, uid, player_id}.
  nlohmann::json Join(const std::string& name);
  /// Uploads a fresh valid level for the token's player and shares it with a run the verifier double trusts;
  /// returns the level id once the level is public (empty when it did not get there). `document`: the stored
  /// level text, a fresh small one when empty.
  std::string ShareLevel(const nlohmann::json& player, const std::string& levelName = "L",
                         const std::string& userName = "u", const std::string& document = {});
  /// The level's entry in its author's "getMyLevels" once its state is no longer "verifying" (null if it stays).
  nlohmann::json SettledState(const nlohmann::json& author, const std::string& levelId,
                              std::chrono::milliseconds limit = std::chrono::seconds(20));

 private:
  std::string _dir;
  std::mutex _logMutex;
  std::string _log;
  std::unique_ptr<UmbServer> _server;
};

/// A run the verifier double takes as a win in `frames` frames (or, with `mode`, as "# double: MODE" says).
nlohmann::json TrustedRun(std::int64_t frames = 60, const std::string& mode = {});

/// A schema of its own in the test PostgreSQL (UMB_TEST_POSTGRES), dropped at the end; Url() is empty with
/// SkipReason() set when there is none to use.
class PostgresSchema {
 public:
  PostgresSchema();
  ~PostgresSchema();
  const std::string& Url() const { return _url; }
  const std::string& SkipReason() const { return _skip; }

 private:
  std::string _base, _schema, _url, _skip;
};

/// umbrafen-server run as a process of its own (the binary the build made), on a free loopback port.
/// umbrafen-server as its own process; its checks are the verifier double's unless `extraArgs` name another.
class ServerProcess {
 public:
  ServerProcess(const std::string& dbUrl, const std::vector<std::string>& extraArgs = {});
  ~ServerProcess();
  /// Waits until /v1/health answers; false when it does not within a few seconds.
  bool Up();
  int Port() const { return _port; }
  /// SIGTERM, then waits; the exit code (-1 when it did not exit normally).
  int Stop();

 private:
  int _pid = -1;
  int _port = 0;
};

/// A free loopback TCP port.
int FreePort();

/// A stored level document of about `bytes` bytes (unique per call).
std::string LevelDocument(std::size_t bytes = 0);
/// A data-key file name that no other call returns.
std::string FreshFileName();

}  // namespace umb::test
