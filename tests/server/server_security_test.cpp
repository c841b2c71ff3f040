/*
 * Runs a real server inside the test process and checks over HTTP how it treats secrets, bad input
 * and bad settings. The fixture gives each test its own folder, database and server, and collects
 * the log lines that the server's threads write. Requests go through one client, mostly by way of
 * a helper that adds the bearer token and hands back the parsed answer. The secrets test then
 * shuts the server down and opens the same database file to see what was stored. The settings test
 * needs no fixture, because there the constructor itself has to throw.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "server/crypto_utils.h"
#include "server/sqlite_database.h"
#include "server/umb_server.h"

namespace umb {
namespace {

using nlohmann::json;

/// A real server on a random loopback port over SQLite in a temporary folder, with its log lines captured.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("umb-server-" + RandomHex(6))).string();
    std::filesystem::create_directories(dir);
    ServerSettings s;
    // Port 0 lets the system choose a free port, so the client can be made only after Start, when
    // Url knows the real one.
    s.port = 0;
    s.dbUrl = "sqlite:" + dir + "/s.sqlite";
    // The secrets test expects this same number in pw_iterations and uses it to recompute the
    // hash.
    s.pbkdf2Iterations = 1000;
    s.maxBodyBytes = 64 * 1024;
    s.logSink = [this](const std::string& line) {
      // The sink is called from server threads while the test may be reading the log, so both
      // sides take the mutex.
      std::lock_guard lock(logMutex);
      log += line + "\n";
    };
    server = std::make_unique<UmbServer>(s);
    server->Start();
    client = std::make_unique<httplib::Client>(server->Url());
  }
  void TearDown() override {
    // The client goes first, then the server, which holds the database file open, and only then
    // the folder. Resetting a server that a test has already reset does nothing.
    client.reset();
    server.reset();
    std::filesystem::remove_all(dir);
  }
  json PostJson(const std::string& path, const json& body, const std::string& token = {}, int* status = nullptr) {
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    auto res = client->Post(path.c_str(), h, body.dump(), "application/json");
    // Status 0 means that no answer came at all. A body that is not JSON gives a discarded value
    // rather than an exception.
    if (status) *status = res ? res->status : 0;
    return res ? json::parse(res->body, nullptr, false) : json();
  }
  std::string Log() {
    std::lock_guard lock(logMutex);
    return log;
  }

  std::string dir, log;
  std::mutex logMutex;
  std::unique_ptr<UmbServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(ServerFixture, SecretsAreStoredHashedAndNeverLogged) {
  const std::string password = "correct horse battery";
  json grant = PostJson("/v1/services/accounts", {{"name", "alice"}, {"password", password}});
  ASSERT_TRUE(grant.contains("token"));
  std::string token = grant["token"];
  EXPECT_EQ(token.size(), 64u);
  json backend = PostJson("/v1/auth/anonymous", json::object(), token);
  ASSERT_TRUE(backend.contains("token"));
  EXPECT_EQ(backend["uid"], grant["uid"]);  // bound to the game-services player
  EXPECT_NE(backend["token"], grant["token"]);
  int status = 0;
  PostJson("/v1/functions/login", {{"data", {{"name", "a"}, {"platform", 1}, {"uid", grant["uid"]}}}}, backend["token"],
           &status);
  EXPECT_EQ(status, 200);
  PostJson("/v1/services/signin", {{"name", "alice"}, {"password", "wrong password"}}, "", &status);
  EXPECT_EQ(status, 401);

  std::string lines = Log();
  // Proves that requests do reach the captured log, so the search for secrets below cannot pass
  // merely because the log is empty.
  EXPECT_NE(lines.find("POST /v1/functions/login 200"), std::string::npos) << lines;
  for (const std::string& secret : {password, std::string("wrong password"), token, backend["token"].get<std::string>()})
    EXPECT_EQ(lines.find(secret), std::string::npos) << "log holds a secret";

  // Stops the server before its database file is opened a second time here.
  server.reset();
  SqliteDatabase db(dir + "/s.sqlite");
  db.Transaction([&](SqlSession& s) {
    auto p = s.Exec("SELECT pw_salt, pw_hash, pw_iterations FROM players WHERE account_name = 'alice'");
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(ColumnInt(p.rows[0], 2), 1000);
    // Hashing the password again with the stored salt must give the stored hash.
    EXPECT_EQ(ColumnText(p.rows[0], 1), Pbkdf2Hex(password, ColumnText(p.rows[0], 0), 1000));
    auto t = s.Exec("SELECT token_hash FROM sessions");
    // One session comes from the sign-up and one from the anonymous sign-in. The failed sign-in
    // must not add a third.
    ASSERT_EQ(t.rows.size(), 2u);
    for (const auto& row : t.rows) {
      EXPECT_NE(ColumnText(row, 0), token);
      EXPECT_TRUE(ColumnText(row, 0) == Sha256Hex(token) || ColumnText(row, 0) == Sha256Hex(backend["token"]));
    }
  });
}

TEST_F(ServerFixture, OversizedAndMalformedRequestsAreRefused) {
  json grant = PostJson("/v1/services/accounts", {{"name", "bob"}, {"password", "password1"}});
  std::string token = grant["token"];
  httplib::Headers h{{"Authorization", "Bearer " + token}};
  // 100 KiB is over the fixture's limit of 64 KiB, so the size alone gets the 413.
  auto big = client->Put("/v1/storage/levels/0123456789abcdef0123456789abcdef1", h, std::string(100 * 1024, 'A'),
                         "application/octet-stream");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
  auto notJson = client->Post("/v1/functions/getNewReleaseLevels", "{oops", "application/json");
  ASSERT_TRUE(notJson);
  EXPECT_EQ(notJson->status, 400);
  int status = 0;
  // Quotes and SQL in values are only data.
  PostJson("/v1/services/signin", {{"name", "bob' OR '1'='1"}, {"password", "x' OR '1'='1"}}, "", &status);
  EXPECT_EQ(status, 401);
  PostJson("/v1/functions/downloadLevel", {{"data", {{"level_id", "x' OR 1=1 --"}}}}, token, &status);
  EXPECT_EQ(status, 404);
  // The slashes are sent as %2F, so the dots reach the server inside the path instead of being
  // resolved on the way.
  auto path = client->Get("/v1/db/android/..%2F..%2Fetc", h);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->status, 403);
  auto other = client->Get("/v1/secret");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);
}

TEST(ServerSettingsCheck, BadStoreOrTlsFilesFailLoudly) {
  ServerSettings s;
  s.port = 0;
  s.dbUrl = "mysql://nope";
  EXPECT_THROW(UmbServer{s}, std::exception);
  s.dbUrl = "sqlite:/nonexistent-dir/x/y.sqlite";
  EXPECT_THROW(UmbServer{s}, std::exception);
  // An in-memory store opens without trouble, so this time the exception has to come from the
  // missing certificate and key.
  s.dbUrl = "sqlite::memory:";
  s.certFile = "/nonexistent.pem";
  s.keyFile = "/nonexistent.key";
  EXPECT_THROW(UmbServer{s}, std::exception);
}

}  // namespace
}  // namespace umb
