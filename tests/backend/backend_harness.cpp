/*
 * Runs a server for the backend tests and turns the callback interface of its clients into
 * blocking calls. MakeHarness chooses between a harness that owns an HTTP server over SQLite or
 * PostgreSQL and one whose first client hosts the server. Both hand out TestClient values, whose
 * methods start an operation and drain the main-thread queue through Await until the callback or a
 * time limit comes. A time-out is turned into the same value as a failure. Harnesses own their
 * folder and shut down or release the server before they delete it, so clients should be dropped
 * before their harness.
 */
#include "backend_harness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/backend/http_backend.h"
#include "platform/services/server_game_services.h"
#include "server/crypto_utils.h"
#include "server/level_validator.h"
#include "server/umb_server.h"
#ifdef UMB_HAVE_POSTGRES
#include <libpq-fe.h>

#include "server/postgres/any_store_opener.h"
#endif

namespace umb::test {

using nlohmann::json;

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of zero. It sleeps only when the queue had nothing to run, which lets a burst of callbacks
// through without delay.
bool DrainUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (MainThreadQueue::Instance().Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool TestClient::CreateAccount(const std::string& name, const std::string& password) {
  return Await<bool>([&](auto cb) { services->CreateAccount(name, password, cb); }).value_or(false);
}

bool TestClient::SignIn(const std::string& name, const std::string& password) {
  return Await<bool>([&](auto cb) { services->SignIn(name, password, cb); }).value_or(false);
}

bool TestClient::SignInBackend() {
  // Await takes a callback with one value, so the lambda drops the second argument.
  return Await<bool>([&](auto cb) { backend->SignInAnonymously([cb](bool ok, const std::string&) { cb(ok); }); })
      .value_or(false);
}

// The account comes first so that the backend sign-in is bound to it. A failed ASSERT leaves Join
// but not the calling test, which goes on with the failure recorded.
void TestClient::Join(const std::string& name) {
  ASSERT_TRUE(CreateAccount(name)) << name;
  ASSERT_TRUE(SignInBackend());
}

std::pair<bool, json> TestClient::Call(const std::string& function, const json& data) {
  auto r = Await<std::pair<bool, json>>([&](auto cb) {
    backend->CallFunction(function, data, [cb](bool ok, const json& result) { cb({ok, result}); });
  });
  // A time-out gives false and null JSON, so callers cannot tell it from a refused call without a
  // result.
  return r.value_or(std::pair<bool, json>{false, json()});
}

std::int64_t TestClient::Upload(const std::string& name, const std::string& content) {
  std::string path = dir + "/" + name;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // upload reads it. Binary mode keeps its size equal to content.size().
  std::ofstream(path, std::ios::binary) << content;
  return Await<std::int64_t>([&](auto cb) { backend->UploadFile("levels/" + name, path, nullptr, cb); }).value_or(-1);
}

bool TestClient::Download(const std::string& storageName, const std::string& localName) {
  return Await<bool>([&](auto cb) {
           backend->DownloadFile("levels/" + storageName, dir + "/" + localName, nullptr, cb);
         })
      .value_or(false);
}

std::string TestClient::ReadLocal(const std::string& localName) const {
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ifstream in(dir + "/" + localName, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TestClient::SetJson(const std::string& path, const std::string& text) {
  return Await<bool>([&](auto cb) { backend->SetRawJson(path, text, cb); }).value_or(false);
}

std::pair<bool, json> TestClient::GetJson(const std::string& path) {
  auto r = Await<std::pair<bool, json>>(
      [&](auto cb) { backend->GetValue(path, [cb](bool ok, const json& v) { cb({ok, v}); }); });
  return r.value_or(std::pair<bool, json>{false, json()});
}

// Uploads, shares, then waits for the check; a failure at one of these steps returns an empty id.
std::string TestClient::ShareNewLevel(const std::string& levelName, std::string* fileName, const std::string& given) {
  std::string name = NewFileName();
  std::string text = given.empty() ? ValidLevelText() : given;
  std::int64_t size = Upload(name, text);
  // Also catches the -1 of a failed upload. The file name is handed out after this point, so the
  // caller has it even when sharing fails later.
  if (size != static_cast<std::int64_t>(text.size())) return {};
  if (fileName) *fileName = name;
  auto [ok, result] = Call("shareLevel", {{"level_name", levelName},
                                          {"content", name},
                                          {"user_name", services->PlayerName()},
                                          {"size", size},
                                          {"old_id", ""},
                                          {"uid", Uid()},
                                          {"frames", 60},
                                          {"recording", "10 down\n"}});
  if (!ok || !result.is_string()) return {};
  return WaitPublic(result.get<std::string>()) ? result.get<std::string>() : std::string();
}

// Polls the player's own list. The first state other than "verifying" ends the wait, so a rejected
// level returns false without using up the 20 seconds; a failed call or a level not listed yet is
// simply tried again.
bool TestClient::WaitPublic(const std::string& levelId) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    auto [ok, mine] = Call("getMyLevels", {{"uid", Uid()}});
    if (ok && mine.is_array())
      for (const auto& level : mine)
        if (level.value("id", "") == levelId && level.value("state", "") != "verifying")
          return level.value("state", "") == "public";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Needs _root to be set. The counter only goes up, so folders c1, c2 and so on are not handed out
// twice, even after a restart.
std::string ServerHarness::NewDir() {
  std::string d = _root + "/c" + std::to_string(++_dirs);
  std::filesystem::create_directories(d);
  return d;
}

// The random part keeps names apart that are made in the same millisecond.
std::string NewFileName() { return RandomHex(16) + std::to_string(NowMillis()); }

// A small map with one object and one tilemap. The random nonce makes the text differ between
// calls, where fixed content would give identical documents.
std::string ValidLevelText() {
  json map = {{"objects", json::array({{{"type", 6}, {"index", 0}, {"scale", {1, 1}}, {"rot", 0}, {"tile", {1, 1}},
                                        {"tid", 10001}, {"size", {1, 1}}, {"auto_rot", false}, {"can_move", false}}})},
              {"tilemaps", json::array({{{"x0", 0}, {"x1", 1}, {"y0", 0}, {"y1", 0}, {"data", "_00000001"}}})},
              {"bg", 0},
              {"sub_bg", json::array()},
              {"nonce", RandomHex(4)}};
  // nlohmann::json sorts keys; the digest is over whatever order the text has, so any order is a valid document.
  return EncodeLevelText(map.dump(), DefaultLevelKeyText());
}

namespace {

// The random suffix keeps harnesses apart that share the system's temporary folder, in this
// process or another.
std::string MakeRoot() {
  auto base = std::filesystem::temp_directory_path() / ("umb-backend-" + RandomHex(6));
  std::filesystem::create_directories(base);
  return base.string();
}

TestClient ClientOf(const std::string& url, const std::string& dir) {
  TestClient c;
  c.dir = dir;
  c.backend = MakeBackend(url, dir);
  c.services = MakeGameServices(c.backend);
  return c;
}

ServerSettings BaseSettings(const std::string& dbUrl, const std::string& verifier) {
  ServerSettings s;
  s.listenHost = "127.0.0.1";
  // Port 0 lets the system pick a free port, so several servers can run side by side; clients
  // learn the real one from Url().
  s.port = 0;
  s.dbUrl = dbUrl;
  // A low count keeps the many account creations and sign-ins of the tests quick.
  s.pbkdf2Iterations = kTestIterations;
  // The variable only has to exist; even an empty value turns logging on.
  s.logRequests = std::getenv("UMB_TEST_SERVER_LOG") != nullptr;
  // These tests count votes and downloads of many players from one address; the limits have tests of their own.
  s.limits = LimitSettings::Relaxed();
  s.verifierPath = verifier.empty() ? std::string(UMB_VERIFIER_DOUBLE) : verifier;
#ifdef UMB_HAVE_POSTGRES
  // Lets ServerCore and OpenStore() reach a PostgreSQL store; with no opener set, OpenStore()
  // falls back to OpenSqlDatabase.
  s.openStore = OpenAnyStore;
#endif
  return s;
}

/// The real HTTP server in this process over SQLite or PostgreSQL; clients talk to it over loopback.
class ServerProcessHarness : public ServerHarness {
 public:
  ServerProcessHarness(std::string root, std::string verifier, std::string dbUrl, std::string dropSchemaUrl = {},
                       std::string schema = {})
      : _verifier(std::move(verifier)), _dbUrl(std::move(dbUrl)), _dropUrl(std::move(dropSchemaUrl)), _schema(std::move(schema)) {
    // _root belongs to the base class, so it is set here and not in the initializer list.
    _root = std::move(root);
    Start();
  }
  ~ServerProcessHarness() override {
    // The server goes first, since it works on the schema and the folder removed below.
    _server.reset();
#ifdef UMB_HAVE_POSTGRES
    // An empty schema name means SQLite, whose file disappears with _root.
    if (!_schema.empty()) {
      PGconn* c = PQconnectdb(_dropUrl.c_str());
      PQclear(PQexec(c, "SET client_min_messages TO warning"));
      PQclear(PQexec(c, ("DROP SCHEMA IF EXISTS " + _schema + " CASCADE").c_str()));
      PQfinish(c);
    }
#endif
    std::filesystem::remove_all(_root);
  }
  TestClient NewClient(const std::string& dir) override { return ClientOf(_server->Url(), dir.empty() ? NewDir() : dir); }
  void Restart() override {
    // Destroys the old server before Start() creates the next; a plain assignment would have both
    // alive over one store for a moment. The new server may get another port, which is why earlier
    // clients must be made again.
    _server.reset();
    Start();
  }
  ServerSettings StoreSettings() const override { return BaseSettings(_dbUrl, _verifier); }

 private:
  void Start() {
    _server = std::make_unique<UmbServer>(BaseSettings(_dbUrl, _verifier));
    _server->Start();
  }
  std::string _verifier, _dbUrl, _dropUrl, _schema;
  std::unique_ptr<UmbServer> _server;
};

/// The embedded backend: the first client hosts the in-process server, later clients reach it over loopback.
class EmbeddedHarness : public ServerHarness {
 public:
  EmbeddedHarness(std::string root, std::string verifier) : _verifier(std::move(verifier)) {
    _root = std::move(root);
    // Has to follow the assignment of _root, because NewDir() builds its path from it.
    _hostDir = NewDir();
  }
  ~EmbeddedHarness() override {
    _host.reset();
    std::filesystem::remove_all(_root);
  }
  TestClient NewClient(const std::string& dir) override {
    // The host starts with the first request for a client, and again with the first one after
    // Restart().
    if (!_host) {
      BackendOptions options;
      options.pbkdf2Iterations = kTestIterations;
      options.verifierPath = _verifier.empty() ? std::string(UMB_VERIFIER_DOUBLE) : _verifier;
      _host = MakeBackend("", _hostDir, options);
    }
    // The first client without a folder, and one that asks for the host's folder, share _host
    // itself; a second backend there would work on the same files. So the first NewClient() gets
    // c1 and the second gets c2 and connects over HTTP.
    if ((dir.empty() && !_hostHandedOut) || dir == _hostDir) {
      _hostHandedOut = true;
      TestClient c;
      c.dir = _hostDir;
      c.backend = _host;
      c.services = MakeGameServices(_host);
      return c;
    }
    // Relies on MakeBackend having returned an HttpBackend, whose connection knows the address of
    // the in-process server.
    return ClientOf(std::dynamic_pointer_cast<HttpBackend>(_host)->Connection()->BaseUrl(), dir.empty() ? NewDir() : dir);
  }
  void Restart() override {
    _host.reset();  // the tests drop their clients first, so this stops the in-process server
    // The next client without a folder becomes the host again, over the same _hostDir and its
    // stored data.
    _hostHandedOut = false;
  }
  ServerSettings StoreSettings() const override {
    // Must name the file that the embedded server keeps in the host folder, or operator actions
    // would go to a different store.
    return BaseSettings("sqlite:" + _hostDir + "/server.sqlite", _verifier);
  }
  const std::string& HostDir() const { return _hostDir; }

 private:
  std::string _verifier, _hostDir;
  // Shared with the clients handed out, so the in-process server lives until the last of them lets
  // go.
  std::shared_ptr<Backend> _host;
  bool _hostHandedOut = false;
};

}  // namespace

// A mode other than "sqlite" and "embedded" is handled as PostgreSQL.
std::unique_ptr<ServerHarness> MakeHarness(const std::string& mode, std::string* skipReason, const std::string& verifier) {
  std::string root = MakeRoot();
  if (mode == "sqlite") return std::make_unique<ServerProcessHarness>(root, verifier, "sqlite:" + root + "/server.sqlite");
  if (mode == "embedded") return std::make_unique<EmbeddedHarness>(root, verifier);
  const char* url = std::getenv("UMB_TEST_POSTGRES");
  if (!url || !*url) {
    *skipReason = "UMB_TEST_POSTGRES is not set: run eval \"$(scripts/start-test-postgres.sh)\" to test PostgreSQL";
    // No harness will own the folder on this path, so it is removed here.
    std::filesystem::remove_all(root);
    return nullptr;
  }
#ifdef UMB_HAVE_POSTGRES
  // Each harness gets its own schema, so tests never touch other data in that database.
  std::string schema = "umb_t_" + RandomHex(6);
  PGconn* c = PQconnectdb(url);
  // A failed attempt still returns a connection object: its message is read first, and PQfinish
  // then frees it.
  if (PQstatus(c) != CONNECTION_OK) {
    *skipReason = std::string("cannot connect to UMB_TEST_POSTGRES: ") + PQerrorMessage(c);
    PQfinish(c);
    return nullptr;
  }
  PQclear(PQexec(c, ("CREATE SCHEMA " + schema).c_str()));
  PQfinish(c);
  // Adds the schema as the search path of every connection opened with this URL, so unqualified
  // table names resolve there. The separator is "&" when the URL already has parameters, and %3D
  // is the escaped "=" inside the option's value.
  std::string withPath = std::string(url) + (std::string(url).find('?') == std::string::npos ? "?" : "&") +
                         "options=-csearch_path%3D" + schema;
  // The server gets the URL with the search path; the plain one serves to drop the schema at the
  // end.
  return std::make_unique<ServerProcessHarness>(root, verifier, withPath, url, schema);
#else
  *skipReason = "built without PostgreSQL support";
  return nullptr;
#endif
}

}  // namespace umb::test
