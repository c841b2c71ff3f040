/*
 * Runs the server binary as a separate process and judges it by exit code, printed text and what
 * remains in its SQLite file. The fixture gives each test its own directory and database URL,
 * which goes both to the binary and to a ServerCore opened inside the test, so the file is what
 * the two processes share. One test runs short commands in turn through a shell. The other spawns
 * a listening server, stops it amid writes, and reopens the database only once that process has
 * exited.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/crypto_utils.h"
#include "server/server_core.h"

extern char** environ;

namespace umb {
namespace {

using nlohmann::json;

struct CliResult {
  // Stays -1 when popen fails or the command does not exit normally, so it cannot be mistaken for
  // a real exit code.
  int exitCode = -1;
  std::string output;
};

CliResult RunCli(const std::string& args) {
  CliResult r;
  // A shell parses this line, so JSON in args needs its own single quotes; stderr is merged in so
  // that error messages can be searched too.
  std::string cmd = std::string(UMB_SERVER_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the kernel to pick a free one; getsockname must read it back before the
  // socket is closed.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class ServerCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("umb-cli-" + RandomHex(6))).string();
    std::filesystem::create_directories(dir);
    db = "sqlite:" + dir + "/s.sqlite";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir, db;
};

TEST_F(ServerCli, ConfigAndAnalyticsCommands) {
  EXPECT_EQ(RunCli("config set review_show_inc 12 --db " + db).exitCode, 0);
  EXPECT_EQ(RunCli("config set ads_config '{\"enabled\":false}' --db " + db).exitCode, 0);
  // Refused values must leave the stored one alone: the list below still shows 12, read from the
  // file by a new process.
  CliResult bad = RunCli("config set review_show_inc -3 --db " + db);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find("review_show_inc"), std::string::npos);
  EXPECT_EQ(RunCli("config set no_such_key 1 --db " + db).exitCode, 1);
  CliResult list = RunCli("config list --db " + db);
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.output.find("review_show_inc = 12"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("ads_config = {\"enabled\":false}"), std::string::npos) << list.output;

  {
    // The inner scope destroys this core before the next command opens the same database.
    ServerSettings s;
    s.dbUrl = db;
    ServerCore core(s);
    core.Analytics().StoreBatch({{"events", {{{"name", "play"}}, {{"name", "play"}}, {{"name", "die"}}}}}, "");
  }
  CliResult summary = RunCli("analytics --db " + db);
  EXPECT_EQ(summary.exitCode, 0);
  EXPECT_NE(summary.output.find("     2  play"), std::string::npos) << summary.output;
  EXPECT_NE(summary.output.find("     1  die"), std::string::npos) << summary.output;
  EXPECT_NE(summary.output.find("total 3"), std::string::npos) << summary.output;

  // Bad arguments are expected to exit with 2, while a well-formed command that fails exits with
  // 1.
  EXPECT_EQ(RunCli("--listen nowhere").exitCode, 2);
  EXPECT_EQ(RunCli("frobnicate").exitCode, 2);
  EXPECT_EQ(RunCli("serve --db mysql://x --listen 127.0.0.1:0").exitCode, 1);
}

TEST_F(ServerCli, SigtermFinishesRequestsAndKeepsWrites) {
  int port = FreePort();
  std::string listen = "127.0.0.1:" + std::to_string(port);
  std::vector<std::string> args = {UMB_SERVER_BIN, "--listen", listen, "--db", db, "--pbkdf2-iterations", "1000", "--quiet"};
  std::vector<char*> argv;
  // These pointers refer into args, which must stay unchanged until the spawn; the null entry
  // marks the end of the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, UMB_SERVER_BIN, nullptr, nullptr, argv.data(), environ), 0);

  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1, 0);
  bool up = false;
  // Polls up to 200 times with 20 ms pauses, so a server that never starts fails the test after
  // some seconds instead of hanging it.
  for (int i = 0; i < 200 && !up; ++i) {
    auto res = client.Get("/v1/health");
    up = res && res->status == 200;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(up);
  auto grant = client.Post("/v1/services/accounts", R"({"name":"alice","password":"password1"})", "application/json");
  ASSERT_TRUE(grant);
  json g = json::parse(grant->body);
  std::string path = "/v1/db/android/" + g["player_id"].get<std::string>();
  httplib::Headers h{{"Authorization", "Bearer " + g["token"].get<std::string>()}};

  // Writes in flight while the stop signal arrives: every acknowledged one must be in the store afterwards.
  std::atomic<int> acknowledged{0};
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", port);
      for (int i = 0; i < 50; ++i) {
        // Thread and index make 200 distinct keys, such as 1:2:17, so no writer collides with
        // another.
        std::string p = "/v1/db/feedback/1:" + std::to_string(t) + ":" + std::to_string(i);
        auto r = c.Put(p.c_str(), h, R"({"msg":"x"})", "application/json");
        // No reply at all means the server has gone, and this write is not counted as
        // acknowledged.
        if (!r) break;
        if (r->status == 200) ++acknowledged;
      }
    });
  }
  ASSERT_TRUE(client.Put(path.c_str(), h, R"({"23":"5"})", "application/json"));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  kill(pid, SIGTERM);
  for (auto& w : writers) w.join();
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  ServerSettings s;
  s.dbUrl = db;
  ServerCore core(s);
  Player alice{g["uid"], g["player_id"], "alice"};
  EXPECT_EQ(core.Database().Get("android/" + g["player_id"].get<std::string>(), alice).value_or(""), R"({"23":"5"})");
  // Count what was stored: at least every acknowledged write.
  int stored = 0;
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 50; ++i) {
      try {
        core.Database().Set("feedback/1:" + std::to_string(t) + ":" + std::to_string(i), "{}", alice);
      } catch (const std::exception&) {
        ++stored;  // create-only: an existing record refuses the write
      }
    }
  // Not an equality: a write may be stored while its reply is lost in the shutdown, so 121 stored
  // for 120 acknowledged is fine.
  EXPECT_GE(stored, acknowledged.load());
}

}  // namespace
}  // namespace umb
