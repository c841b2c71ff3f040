#include "server/umb_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "server/api_error.h"

namespace umb {
namespace {

using nlohmann::json;

std::string BearerToken(const httplib::Request& req) {
  std::string auth = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  return auth.rfind(prefix, 0) == 0 ? auth.substr(prefix.size()) : std::string();
}

void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

json ParseBody(const httplib::Request& req) {
  if (req.body.empty()) return json::object();
  json j = json::parse(req.body, nullptr, false);
  if (j.is_discarded()) throw ApiError(400, "body is not JSON");
  return j;
}

}  // namespace

UmbServer::UmbServer(ServerSettings settings) : _core(std::make_unique<ServerCore>(std::move(settings))) {
  const auto& s = _core->Settings();
  _tls = !s.certFile.empty() || !s.keyFile.empty();
  if (_tls) {
    if (s.certFile.empty() || s.keyFile.empty()) throw std::runtime_error("TLS needs both --cert and --key");
    auto ssl = std::make_unique<httplib::SSLServer>(s.certFile.c_str(), s.keyFile.c_str());
    if (!ssl->is_valid()) throw std::runtime_error("cannot load TLS certificate or key");
    _http = std::move(ssl);
  } else {
    _http = std::make_unique<httplib::Server>();
  }
  int threads = std::max(1, s.threads);
  _http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  _http->set_payload_max_length(s.maxBodyBytes);
  _http->set_read_timeout(s.readTimeoutSeconds, 0);
  _http->set_write_timeout(s.writeTimeoutSeconds, 0);
  _http->set_keep_alive_timeout(5);
  // SO_REUSEADDR only (the library's default SO_REUSEPORT would let a second server share the port silently);
  // the socket is remembered so that Start can widen the library's small listen backlog.
  _http->set_socket_options([this](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Inherited by accepted sockets: small JSON answers must not wait for delayed acknowledgements.
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    _listenSocket = sock;
  });
  if (s.logRequests) {
    // Method, path, status and sizes only: tokens travel in headers and passwords in bodies, neither is logged.
    _http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      Log(req.method + " " + req.path + " " + std::to_string(res.status) + " in=" + std::to_string(req.body.size()) +
          " out=" + std::to_string(res.body.size()));
    });
  }
  InstallRoutes();
}

UmbServer::~UmbServer() { Stop(); }

void UmbServer::Log(const std::string& line) {
  const auto& sink = _core->Settings().logSink;
  if (sink) {
    sink(line);
    return;
  }
  std::lock_guard lock(_logMutex);
  std::cerr << line << '\n';
}

int UmbServer::Start() {
  const auto& s = _core->Settings();
  _port = s.port == 0 ? _http->bind_to_any_port(s.listenHost) : (_http->bind_to_port(s.listenHost, s.port) ? s.port : -1);
  if (_port < 0) throw std::runtime_error("cannot listen on " + s.listenHost + ":" + std::to_string(s.port));
  // Many clients connecting at once would overflow a backlog of 5 and wait for SYN retries.
  if (_listenSocket >= 0) ::listen(_listenSocket, 1024);
  _thread = std::thread([this] { _http->listen_after_bind(); });
  // httplib's stop() does nothing until the accept loop runs, so a Stop() right after Start() would never end.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!_http->is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  return _port;
}

void UmbServer::Stop() {
  if (!_thread.joinable()) return;
  _http->stop();
  _thread.join();  // the thread pool's shutdown finishes the requests already taken
}

std::string UmbServer::Url() const {
  std::string host = _core->Settings().listenHost;
  if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
  return std::string(_tls ? "https://" : "http://") + host + ":" + std::to_string(_port);
}

void UmbServer::InstallRoutes() {
  ServerCore& core = *_core;
  auto guarded = [this](auto body) {
    return [this, body](const httplib::Request& req, httplib::Response& res) {
      try {
        body(req, res);
      } catch (const ApiError& e) {
        SendJson(res, e.Status(), {{"error", e.what()}});
      } catch (const SqlError& e) {
        Log(std::string("store error: ") + e.what());
        SendJson(res, 500, {{"error", "storage error"}});
      } catch (const std::exception& e) {
        Log(std::string("internal error: ") + e.what());
        SendJson(res, 500, {{"error", "internal error"}});
      }
    };
  };
  auto player = [&core](const httplib::Request& req) { return core.Identity().Resolve(BearerToken(req)); };
  auto requirePlayer = [player](const httplib::Request& req) {
    auto p = player(req);
    if (!p) throw ApiError(401, "missing or invalid token");
    return *p;
  };
  auto requireServicesPlayer = [requirePlayer](const httplib::Request& req) {
    Player p = requirePlayer(req);
    if (p.servicesId.empty()) throw ApiError(403, "a game-services account is required");
    return p;
  };
  auto grantJson = [](const SignInGrant& g) {
    return json{{"token", g.token}, {"uid", g.player.uid}, {"player_id", g.player.servicesId}, {"name", g.player.displayName}};
  };

  _http->Get("/v1/health", guarded([](const httplib::Request&, httplib::Response& res) { SendJson(res, 200, {{"ok", true}}); }));

  _http->Post("/v1/services/accounts", guarded([&core, grantJson](const httplib::Request& req, httplib::Response& res) {
    json body = ParseBody(req);
    SendJson(res, 200, grantJson(core.Identity().CreateAccount(body.value("name", ""), body.value("password", ""))));
  }));
  _http->Post("/v1/services/signin", guarded([&core, grantJson](const httplib::Request& req, httplib::Response& res) {
    json body = ParseBody(req);
    SendJson(res, 200, grantJson(core.Identity().SignIn(body.value("name", ""), body.value("password", ""))));
  }));
  _http->Post("/v1/auth/anonymous", guarded([&core, grantJson](const httplib::Request& req, httplib::Response& res) {
    SendJson(res, 200, grantJson(core.Identity().SignInAnonymously(BearerToken(req))));
  }));
  _http->Post("/v1/auth/signout", guarded([&core](const httplib::Request& req, httplib::Response& res) {
    core.Identity().SignOut(BearerToken(req));
    SendJson(res, 200, {{"ok", true}});
  }));

  _http->Post(R"(/v1/functions/([A-Za-z]+))", guarded([&core, player](const httplib::Request& req, httplib::Response& res) {
    json body = ParseBody(req);
    json data = body.is_object() && body.contains("data") ? body["data"] : json();
    SendJson(res, 200, {{"result", core.Functions().Call(req.matches[1], data, player(req))}});
  }));

  _http->Put(R"(/v1/storage/levels/([^/]+))", guarded([&core, requirePlayer](const httplib::Request& req, httplib::Response& res) {
    Player p = requirePlayer(req);
    SendJson(res, 200, {{"size", core.Storage().Put(req.matches[1], req.body, p)}});
  }));
  _http->Get(R"(/v1/storage/levels/([^/]+))", guarded([&core](const httplib::Request& req, httplib::Response& res) {
    auto content = core.Storage().Get(req.matches[1]);
    if (!content) throw ApiError(404, "no such file");
    res.set_content(*content, "application/octet-stream");
  }));

  _http->Put(R"(/v1/db/(.+))", guarded([&core, requirePlayer](const httplib::Request& req, httplib::Response& res) {
    Player p = requirePlayer(req);
    core.Database().Set(req.matches[1], req.body, p);
    SendJson(res, 200, {{"ok", true}});
  }));
  _http->Get(R"(/v1/db/(.+))", guarded([&core, requirePlayer](const httplib::Request& req, httplib::Response& res) {
    Player p = requirePlayer(req);
    auto value = core.Database().Get(req.matches[1], p);
    if (!value) throw ApiError(404, "no record");
    res.set_content(*value, "application/json");
  }));

  _http->Get("/v1/config", guarded([&core](const httplib::Request&, httplib::Response& res) {
    json out = json::object();
    for (const auto& [k, v] : core.Config().All()) out[k] = v;
    SendJson(res, 200, out);
  }));

  _http->Post("/v1/analytics", guarded([&core, player](const httplib::Request& req, httplib::Response& res) {
    auto p = player(req);
    SendJson(res, 200, {{"stored", core.Analytics().StoreBatch(ParseBody(req), p ? p->uid : "")}});
  }));

  auto boardId = [](const httplib::Request& req) {
    std::string id = req.matches[1];
    if (!GameServicesStore::IsValidId(id)) throw ApiError(400, "invalid id");
    return id;
  };
  _http->Post(R"(/v1/services/leaderboards/([^/]+)/scores)",
              guarded([&core, requireServicesPlayer, boardId](const httplib::Request& req, httplib::Response& res) {
                Player p = requireServicesPlayer(req);
                json body = ParseBody(req);
                if (!body.is_object() || !body.contains("value") || !body["value"].is_number_integer())
                  throw ApiError(400, "\"value\" must be an integer");
                SendJson(res, 200, {{"best", core.GameServices().SubmitScore(boardId(req), body["value"].get<std::int64_t>(), p)}});
              }));
  _http->Get(R"(/v1/services/leaderboards/([^/]+)/top)",
             guarded([&core, boardId](const httplib::Request& req, httplib::Response& res) {
               int count = 10;
               if (req.has_param("count")) count = std::atoi(req.get_param_value("count").c_str());
               count = std::clamp(count, 1, 100);
               SendJson(res, 200, core.GameServices().Top(boardId(req), count));
             }));
  _http->Get(R"(/v1/services/leaderboards/([^/]+)/me)",
             guarded([&core, requireServicesPlayer, boardId](const httplib::Request& req, httplib::Response& res) {
               Player p = requireServicesPlayer(req);
               SendJson(res, 200, core.GameServices().OwnRank(boardId(req), p));
             }));
  _http->Post(R"(/v1/services/achievements/([^/]+))",
              guarded([&core, requireServicesPlayer, boardId](const httplib::Request& req, httplib::Response& res) {
                Player p = requireServicesPlayer(req);
                json body = ParseBody(req);
                if (body.is_object() && body.contains("percent") && body["percent"].is_number())
                  SendJson(res, 200, {{"ok", core.GameServices().ReportPercent(boardId(req), body["percent"].get<double>(), p)}});
                else if (body.is_object() && body.contains("steps") && body["steps"].is_number_integer())
                  SendJson(res, 200, core.GameServices().Increment(boardId(req), body["steps"].get<std::int64_t>(), p));
                else
                  throw ApiError(400, "expected \"percent\" or \"steps\"");
              }));
  _http->Get("/v1/services/achievements",
             guarded([&core, requireServicesPlayer](const httplib::Request& req, httplib::Response& res) {
               SendJson(res, 200, core.GameServices().Achievements(requireServicesPlayer(req)));
             }));
}

}  // namespace umb
