/*
 * Gives server tests running servers and the clients to talk to them. LiveServer runs the server
 * inside the test process with a temporary folder and a captured log, while ServerProcess starts
 * the built binary as a child. Requests go through httplib in LiveServer::Send, or through
 * RawConnection, which writes HTTP by hand on one socket and keeps surplus bytes for the next
 * answer. Join and ShareLevel chain such requests into a ready player and a public level. A
 * request that gets no answer yields a Reply with status 0.
 */
#include "live_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#ifdef UMB_HAVE_POSTGRES
#include <libpq-fe.h>
#endif

#include <cstring>
#include <filesystem>

#include "server/crypto_utils.h"
#include "server/level_validator.h"
#ifdef UMB_HAVE_POSTGRES
#include "server/postgres/any_store_opener.h"
#endif

extern char** environ;

namespace umb::test {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Binding before connecting fixes the source address; the local port stays 0, so the system picks
// one. If either call fails, _fd becomes -1, which Connected, Send and the destructor test for.
RawConnection::RawConnection(int port, const std::string& from) {
  _fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  int yes = 1;
  // Sends small writes at once instead of letting TCP gather them, which matters when a test sends
  // a request in pieces.
  setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  if (::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(_fd);
    _fd = -1;
  }
}

RawConnection::~RawConnection() {
  if (_fd >= 0) ::close(_fd);
}

bool RawConnection::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (_fd >= 0 && sent < bytes.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the server into an error return; otherwise SIGPIPE could end the test process.
    ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return _fd >= 0;
}

Reply RawConnection::Request(const std::string& method, const std::string& path, const std::string& body,
                             const std::string& token, std::chrono::milliseconds limit) {
  std::string req = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!token.empty()) req += "Authorization: Bearer " + token + "\r\n";
  req += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  if (!Send(req)) return Reply{};
  return Read(limit);
}

// Looks in _pending before it polls, because an earlier recv may already have brought this answer
// along. Bytes are added until the headers and the announced body are complete.
Reply RawConnection::Read(std::chrono::milliseconds limit) {
  Reply r;
  auto deadline = Clock::now() + limit;
  for (;;) {
    auto end = _pending.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string head = _pending.substr(0, end);
      // An answer without Content-Length counts as having an empty body.
      std::size_t length = 0;
      for (const char* name : {"Content-Length: ", "content-length: "})
        if (auto at = head.find(name); at != std::string::npos) length = std::stoul(head.substr(at + std::strlen(name)));
      if (_pending.size() >= end + 4 + length) {
        // "HTTP/1.1 " is nine characters long, so the three status digits start at index 9.
        r.status = std::atoi(head.substr(9, 3).c_str());
        r.body = _pending.substr(end + 4, length);
        // The name with its colon and space is 13 characters. When this is the last header there
        // is no line break after it, and substr then stops at the end of head.
        if (auto at = head.find("Retry-After: "); at != std::string::npos)
          r.retryAfter = head.substr(at + 13, head.find("\r\n", at) - at - 13);
        // Removes just this answer; what follows is the start of the next one.
        _pending.erase(0, end + 4 + length);
        return r;
      }
    }
    // Worked out anew each round, so an answer that trickles in cannot stretch the limit. After a
    // timeout the partial bytes stay in _pending, and a later Read can complete them.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return Reply{};
    pollfd p{_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return Reply{};
    char buf[16384];
    ssize_t n = ::recv(_fd, buf, sizeof buf, 0);
    if (n <= 0) return Reply{};
    _pending.append(buf, static_cast<std::size_t>(n));
  }
}

// An orderly close and a reset both count as closed, and a connection that was never made returns
// true at once. Received data is dropped, so an answer still on its way cannot be read afterwards.
bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  while (_fd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[4096];
    if (::recv(_fd, buf, sizeof buf, 0) <= 0) return true;
  }
  return true;
}

LiveServer::LiveServer(const std::function<void(ServerSettings&)>& tweak, const std::string& dbUrl) {
  _dir = (std::filesystem::temp_directory_path() / ("umb-live-" + RandomHex(6))).string();
  std::filesystem::create_directories(_dir);
  ServerSettings s;
  // Port 0 lets the system choose, so several servers can run side by side; Port() tells which one
  // it was.
  s.port = 0;
  s.dbUrl = dbUrl.empty() ? "sqlite:" + _dir + "/s.sqlite" : dbUrl;
  s.pbkdf2Iterations = 1000;
  s.verifierPath = UMB_VERIFIER_DOUBLE;
#ifdef UMB_HAVE_POSTGRES
  s.openStore = OpenAnyStore;
#endif
  // The lock lets the server log from its own threads while a test reads Log().
  s.logSink = [this](const std::string& line) {
    std::lock_guard lock(_logMutex);
    _log += line + "\n";
  };
  // Runs after the defaults are set and before the server is built, so it can replace each of
  // them.
  if (tweak) tweak(s);
  _server = std::make_unique<UmbServer>(s);
  _server->Start();
}

LiveServer::~LiveServer() {
  // The server has to go first: its database may lie in the folder removed next.
  _server.reset();
  std::filesystem::remove_all(_dir);
}

std::string LiveServer::Log() {
  std::lock_guard lock(_logMutex);
  return _log;
}

Reply LiveServer::Send(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& token, const std::string& contentType) {
  httplib::Client client("127.0.0.1", Port());
  client.set_read_timeout(10, 0);
  httplib::Headers h;
  if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
  // A method other than GET or PUT is sent as POST.
  httplib::Result res = method == "GET"   ? client.Get(path.c_str(), h)
                        : method == "PUT" ? client.Put(path.c_str(), h, body, contentType.c_str())
                                          : client.Post(path.c_str(), h, body, contentType.c_str());
  Reply r;
  if (res) {
    r.status = res->status;
    r.body = res->body;
    r.retryAfter = res->get_header_value("Retry-After");
  }
  return r;
}

Reply LiveServer::Call(const std::string& function, const json& data, const std::string& token) {
  return Send("POST", "/v1/functions/" + function, json{{"data", data}}.dump(), token);
}

bool LiveServer::Healthy(std::chrono::milliseconds limit) {
  RawConnection c(Port());
  return c.Request("GET", "/v1/health", "", "", limit).status == 200;
}

json LiveServer::Join(const std::string& name) {
  // Two steps: the account's token authorises the anonymous sign-in, whose own token is the one
  // used for backend calls. A refused account gives null.
  json account = Send("POST", "/v1/services/accounts", json{{"name", name}, {"password", "password1"}}.dump()).Json();
  if (!account.contains("token")) return json();
  json backend = Send("POST", "/v1/auth/anonymous", "{}", account["token"]).Json();
  return json{{"token", backend.value("token", "")}, {"uid", account["uid"]}, {"player_id", account["player_id"]}};
}

// Upload, share, then wait: a successful share call does not yet make the level public, so the
// result depends on the settled state. A step that fails ends with an empty id.
std::string LiveServer::ShareLevel(const json& player, const std::string& levelName, const std::string& userName,
                                   const std::string& document) {
  std::string file = FreshFileName();
  std::string text = document.empty() ? LevelDocument() : document;
  std::string token = player["token"];
  if (Send("PUT", "/v1/storage/levels/" + file, text, token).status != 200) return {};
  json share = {{"level_name", levelName}, {"content", file}, {"user_name", userName}, {"size", text.size()},
                {"old_id", ""}, {"uid", player["uid"]}};
  share.update(TrustedRun());
  Reply r = Call("shareLevel", share, token);
  json j = r.Json();
  if (r.status != 200 || !j.contains("result")) return {};
  std::string id = j["result"].get<std::string>();
  json state = SettledState(player, id);
  return state.is_object() && state.value("state", "") == "public" ? id : std::string();
}

// Asks for the author's list every 20 ms. An answer without "result" is simply tried again until
// the limit, and so is a list that lacks the level.
json LiveServer::SettledState(const json& author, const std::string& levelId, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    json mine = Call("getMyLevels", {{"uid", author["uid"]}}, author["token"]).Json();
    if (mine.contains("result"))
      for (const auto& level : mine["result"])
        if (level.value("id", "") == levelId && level.value("state", "") != "verifying") return level;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

json TrustedRun(std::int64_t frames, const std::string& mode) {
  std::string recording = "10 down\n";
  // The mode line has to come before the input: mode "x" gives "# double: x", then "10 down".
  if (!mode.empty()) recording = "# double: " + mode + "\n" + recording;
  return {{"frames", frames}, {"recording", recording}};
}

namespace {

#ifdef UMB_HAVE_POSTGRES
void RunSql(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  // Silences notices, such as those a cascading drop prints. PQfinish below is needed even when
  // the connection failed, since libpq allocates the object anyway.
  PQclear(PQexec(c, "SET client_min_messages TO warning"));
  PQclear(PQexec(c, sql.c_str()));
  PQfinish(c);
}
#endif

}  // namespace

PostgresSchema::PostgresSchema() {
  const char* url = std::getenv("UMB_TEST_POSTGRES");
  if (!url || !*url) {
    _skip = "UMB_TEST_POSTGRES is not set: run eval \"$(scripts/start-test-postgres.sh)\" to test PostgreSQL";
    return;
  }
#ifdef UMB_HAVE_POSTGRES
  _base = url;
  _schema = "umb_s_" + RandomHex(6);
  RunSql(_base, "CREATE SCHEMA " + _schema);
  // Passes the schema as a connection option, so table names without a schema resolve there on
  // connections opened with this URL. %3D is an escaped '=' inside the value, and the separator is
  // '&' when the URL already has a query.
  _url = _base + (_base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + _schema;
#else
  _skip = "built without PostgreSQL support";
#endif
}

PostgresSchema::~PostgresSchema() {
#ifdef UMB_HAVE_POSTGRES
  // The name is empty when the tests are skipped, and then there is nothing to drop.
  if (!_schema.empty()) RunSql(_base, "DROP SCHEMA IF EXISTS " + _schema + " CASCADE");
#endif
}

// Binds to port 0, reads back the number the system chose, and closes the socket so that a server
// can bind the port itself.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

ServerProcess::ServerProcess(const std::string& dbUrl, const std::vector<std::string>& extraArgs) {
  _port = FreePort();
  std::vector<std::string> args = {UMB_SERVER_BIN, "--listen", "127.0.0.1:" + std::to_string(_port), "--db", dbUrl,
                                   "--pbkdf2-iterations", "1000", "--quiet", "--verifier", UMB_VERIFIER_DOUBLE};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in args, so args has to be complete by now and must outlive
  // the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // When the spawn fails, _pid stays -1: Up then returns false at once and Stop returns -1.
  if (posix_spawn(&pid, UMB_SERVER_BIN, nullptr, nullptr, argv.data(), environ) == 0) _pid = pid;
}

ServerProcess::~ServerProcess() { Stop(); }

bool ServerProcess::Up() {
  // Up to 250 tries with 20 ms between them, about five seconds of waiting plus the time the
  // requests take. Each try needs a new connection, as connecting is refused until the server
  // listens.
  for (int i = 0; i < 250 && _pid > 0; ++i) {
    RawConnection c(_port);
    if (c.Connected() && c.Request("GET", "/v1/health", "", "", std::chrono::milliseconds(500)).status == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int ServerProcess::Stop() {
  if (_pid <= 0) return -1;
  ::kill(_pid, SIGTERM);
  int status = 0;
  ::waitpid(_pid, &status, 0);
  // Makes a second Stop, or the destructor after an explicit Stop, do nothing. A child ended by a
  // signal has no exit code and gives -1.
  _pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string LevelDocument(std::size_t bytes) {
  // Random hexadecimal does not compress much, so the stored text grows with it.
  json map = {{"objects", json::array()},
              {"tilemaps", json::array({{{"x0", 0}, {"x1", 1}, {"y0", 0}, {"y1", 0}, {"data", "_00000001"}}})},
              {"bg", 0},
              {"sub_bg", json::array()},
              {"nonce", RandomHex(std::max<std::size_t>(4, bytes * 3 / 4))}};
  // Base64 turns three bytes into four characters, hence the 3/4 above: for 1000 bytes, RandomHex
  // is asked for 750. The minimum of 4 keeps small documents different from each other too.
  return EncodeLevelText(map.dump(), DefaultLevelKeyText());
}

std::string FreshFileName() { return RandomHex(16) + std::to_string(NowMillis()); }

}  // namespace umb::test
