// umb_verify_bench: how fast the server's check of recorded wins is against the real time it replays, and how
// fast the lists answer while ten checks run beside them, against the same lists without them in the same run.
//   umb_verify_bench [--seconds S]
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/crypto_utils.h"
#include "server/level_validator.h"
#include "server/umb_server.h"
#include "server/verifier_process.h"

using namespace umb;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// A floor of 200 cells with the goal on cell 150: the opening pan from the goal back to the start is long, and
// with the finger down at frame 3000 the run reaches the goal at frame 3600, a minute of play.
std::string LongLevel() {
  json objects = json::array();
  auto object = [&](int type, int x) {
    objects.push_back({{"type", type}, {"index", 0}, {"scale", {1.0, 1.0}}, {"rot", 0}, {"tile", {x, 1}},
                       {"tid", x * 10000 + 1}, {"size", {1.0, 1.0}}, {"auto_rot", false}, {"can_move", false}});
  };
  object(6, 1);
  object(8, 150);
  nlohmann::ordered_json map;
  map["objects"] = objects;
  map["tilemaps"] = json::array({{{"x0", 0}, {"x1", 199}, {"y0", 0}, {"y1", 0}, {"data", std::string(200 * 8, '0')}}});
  map["bg"] = 0;
  map["sub_bg"] = json::array();
  return EncodeLevelText(map.dump(), DefaultLevelKeyText());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Check {
  std::int64_t frames = 0;
  double cpu = 0, wall = 0;
  std::string outcome;
};

Check Verify(const json& request) {
  auto start = Clock::now();
  VerifierReply r = VerifierProcess::Run(UMB_VERIFIER_BIN, VerifierLimits{}, request.dump());
  Check c;
  c.wall = std::chrono::duration<double>(Clock::now() - start).count();
  c.cpu = r.cpuSeconds;
  if (r.status == VerifierReply::Status::Answered) {
    c.outcome = r.answer.value("outcome", "");
    c.frames = r.answer.value("frame", 0LL);
  } else {
    c.outcome = "status " + std::to_string(static_cast<int>(r.status)) + " " + r.detail;
  }
  return c;
}

// Requests of the cached NEW list per second from `clients` keep-alive connections for `seconds`.
double ListRate(int port, int clients, double seconds) {
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      while (!stop)
        if (auto r = c.Post("/v1/functions/getNewReleaseLevels", "{}", "application/json"); r && r->status == 200) ++done;
    });
  auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  return static_cast<double>(done.load()) / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  double seconds = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--seconds") seconds = std::atof(argv[++i]);

  // 1. The check's speed: every campaign recording, and one run of a minute.
  double cpu = 0, wall = 0;
  std::int64_t frames = 0;
  int wins = 0;
  for (int n = 1; n <= 100; ++n) {
    char path[64];
    std::snprintf(path, sizeof path, "/Level%03d.input", n);
    std::string recording = ReadFile(std::string(UMB_LEVELS_DIR) + path);
    if (recording.empty()) continue;
    Check c = Verify({{"builtin", n}, {"recording", recording}, {"frames", 36000}, {"path", true}});
    wins += c.outcome == "win";
    cpu += c.cpu;
    wall += c.wall;
    frames += c.frames;
  }
  std::printf("campaign: %d wins, %lld frames (%.1f s of play) checked in %.2f s of CPU, %.2f s wall;"
              " %.3f s of CPU a minute of play (%.0fx real time)\n",
              wins, static_cast<long long>(frames), frames / 60.0, cpu, wall, cpu / (frames / 60.0) * 60.0,
              (frames / 60.0) / cpu);
  Check start = Verify({{"builtin", 1}, {"recording", ""}, {"frames", 1}});
  std::printf("one frame: %.3f s of CPU, %.3f s wall (starting the program and the game's content)\n", start.cpu,
              start.wall);
  std::string level = LongLevel();
  Check minute = Verify({{"document", level}, {"recording", "3000 down\n"}, {"frames", 36000}, {"path", true}});
  std::printf("a minute's run: %s at frame %lld (%.1f s of play), %.3f s of CPU, %.3f s wall (%.0fx real time)\n",
              minute.outcome.c_str(), static_cast<long long>(minute.frames), minute.frames / 60.0, minute.cpu,
              minute.wall, (minute.frames / 60.0) / minute.cpu);

  // 2. The lists while ten checks run: the same server, the same clients, first without checks, then with
  //    ten players whose runs of the minute-long level are checked one after another, ten at a time.
  std::string dir = (std::filesystem::temp_directory_path() / ("umb-vbench-" + RandomHex(6))).string();
  std::filesystem::create_directories(dir);
  {
    ServerSettings s;
    s.port = 0;
    s.dbUrl = "sqlite:" + dir + "/s.sqlite";
    s.pbkdf2Iterations = 1000;
    s.logRequests = false;
    s.logSink = [](const std::string&) {};
    s.limits = LimitSettings::Relaxed();
    s.verifierPath = UMB_VERIFIER_BIN;
    s.verifierProcesses = 10;
    UmbServer server(s);
    server.Start();
    ServerCore& core = server.Core();
    Player author = core.Identity().CreateAccount("author", "password1").player;
    std::string file = RandomHex(16) + "1";
    core.Storage().Put(file, level, author);
    std::string id = core.Functions().Call("shareLevel", {{"level_name", "Long Run"}, {"content", file},
                                                          {"user_name", "author"}, {"size", level.size()},
                                                          {"old_id", ""}, {"uid", author.uid},
                                                          {"frames", minute.frames}, {"recording", "3000 down\n"}},
                                           author);
    for (int i = 0; i < 500 && core.Functions().Call("getMyLevels", {{"uid", author.uid}}, author)[0]["state"] == "verifying"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // 500 more listed levels, so the list is a full page of 50.
    core.Store().Transaction([&](SqlSession& t) {
      for (int i = 0; i < 500; ++i)
        t.Exec("INSERT INTO levels (id, owner, name, user_name, data, size, date) VALUES (?, ?, 'L', 'u', ?, ?, ?)",
               {RandomHex(10), author.uid, file, static_cast<std::int64_t>(level.size()), static_cast<std::int64_t>(i)});
    });
    core.Cache().SetReliable(true);

    const int clients = 4;
    ListRate(server.Port(), clients, 1);  // warm-up
    double alone = ListRate(server.Port(), clients, seconds);

    std::vector<Player> players;
    for (int i = 0; i < 10; ++i) players.push_back(core.Identity().CreateAccount("player" + std::to_string(i), "password1").player);
    std::atomic<bool> stop{false};
    std::atomic<int> checked{0};
    std::thread feeder([&] {
      std::vector<bool> waiting(players.size(), false);
      while (!stop) {
        for (std::size_t i = 0; i < players.size(); ++i) {
          const Player& p = players[i];
          if (waiting[i]) {
            json b = core.Functions().Call("getLevelBoard", {{"level_id", id}}, p);
            if (b["run"].is_object() && b["run"]["state"] == "verifying") continue;
            ++checked;
          }
          core.Functions().Call("completeLevel", {{"level_id", id}, {"total_time", 60.0}, {"level_time", 60.0},
                                                  {"score", 1.0}, {"uid", p.uid}, {"frames", minute.frames},
                                                  {"recording", "3000 down\n"}},
                                p);
          waiting[i] = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // ten checks under way
    int before = checked.load();
    double beside = ListRate(server.Port(), clients, seconds);
    int during = checked.load() - before;
    stop = true;
    feeder.join();
    std::printf("lists, %d connections: %.0f req/s alone, %.0f req/s beside ten checks (%d checks of the minute's"
                " run ended meanwhile): ratio %.2f\n",
                clients, alone, beside, during, beside / alone);
    server.Stop();
  }
  std::filesystem::remove_all(dir);
  return 0;
}
