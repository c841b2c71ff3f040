// The requests that took the thread-per-connection server down or starved it, sent to the real server on
// loopback: after each, and while it runs, /v1/health must still answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "live_server.h"
#include "server/crypto_utils.h"

namespace umb::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string Nested(std::size_t depth) { return "{\"data\":" + std::string(depth, '[') + std::string(depth, ']') + "}"; }

struct Target {
  std::string method, path;
  bool token;
};

TEST(ServerAttacks, DeeplyNestedBodiesAreRefusedAtEveryEndpoint) {
  LiveServer live;
  json alice = live.Join("alice");
  ASSERT_TRUE(alice.contains("token"));
  std::string token = alice["token"];
  const std::vector<Target> targets = {
      {"POST", "/v1/functions/getNewReleaseLevels", false}, {"POST", "/v1/functions/getLevelInfoInList", false},
      {"POST", "/v1/functions/shareLevel", true},           {"POST", "/v1/functions/rateLevel", true},
      {"POST", "/v1/services/accounts", false},             {"POST", "/v1/services/signin", false},
      {"POST", "/v1/auth/anonymous", true},                 {"POST", "/v1/analytics", false},
      {"POST", "/v1/analytics", true},                      {"PUT", "/v1/db/android/" + alice["player_id"].get<std::string>(), true},
      {"PUT", "/v1/db/feedback/1", true},                   {"PUT", "/v1/storage/levels/" + FreshFileName(), true},
      {"POST", "/v1/services/leaderboards/best/scores", true}, {"POST", "/v1/services/achievements/first", true}};

  // Attackers in the background, the health check in front: the server answers during and after.
  std::atomic<bool> done{false};
  std::atomic<int> crashes{0};
  std::vector<std::thread> attackers;
  for (std::size_t depth : {std::size_t{150000}, std::size_t{500000}}) {  // 300 kB and 1 MB
    attackers.emplace_back([&, depth] {
      std::string body = Nested(depth);
      for (const Target& t : targets) {
        Reply r = live.Send(t.method, t.path, body, t.token ? token : "");
        // Refused (or, for the anonymous sign-in, which reads no body, served); never a server failure.
        if (r.status == 0 || r.status >= 500) {
          ADD_FAILURE() << t.method << " " << t.path << " depth " << depth << ": " << r.status << " " << r.body;
          ++crashes;
        }
      }
    });
  }
  attackers.emplace_back([&] {
    // A level document of a few hundred bytes that unpacks to 60,000 open brackets.
    std::string deep = Base64Encode(Gzip("{\"dt\":" + std::string(60000, '[') + std::string(60000, ']') + "}"));
    EXPECT_LT(deep.size(), 1024u);
    Reply r = live.Send("PUT", "/v1/storage/levels/" + FreshFileName(), deep, token);
    EXPECT_EQ(r.status, 422) << r.body;
  });
  std::thread checker([&] {
    while (!done) {
      EXPECT_TRUE(live.Healthy(2000ms));
      std::this_thread::sleep_for(20ms);
    }
  });
  for (auto& a : attackers) a.join();
  done = true;
  checker.join();
  EXPECT_EQ(crashes.load(), 0);
  EXPECT_TRUE(live.Healthy());
}

TEST(ServerAttacks, SlowHeaderClientsNeitherStarveOthersNorStay) {
  LiveServer live([](ServerSettings& s) {
    s.readTimeoutSeconds = 3;
    s.threads = 8;
  });
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawConnection>(live.Port(), "127.0.0.3"));
    ASSERT_TRUE(slow.back()->Send("POST /v1/functions/getNewReleaseLevels HTTP/1.1\r\nHost: x\r\n"));
  }
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int n = 0; !stop; ++n) {
      for (auto& c : slow) c->Send("X-Slow-" + std::to_string(n) + ": 1\r\n");
      for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(50ms);
    }
  });

  // An ordinary client keeps getting answers, each within 100 ms, while the slow ones hold their connections.
  auto until = Clock::now() + 2500ms;
  std::chrono::milliseconds worst{0};
  int answered = 0;
  while (Clock::now() < until) {
    RawConnection normal(live.Port(), "127.0.0.2");
    auto start = Clock::now();
    Reply r = answered % 2 ? normal.Request("POST", "/v1/functions/getNewReleaseLevels", "{}", "", 1000ms)
                           : normal.Request("GET", "/v1/health", "", "", 1000ms);
    worst = std::max(worst, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
    EXPECT_EQ(r.status, 200);
    ++answered;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_GT(answered, 20);
  EXPECT_LT(worst.count(), 100);

  // A request must arrive whole within the read time-out, however steadily its header lines trickle in.
  int closed = 0;
  for (auto& c : slow) closed += c->ClosedWithin(3000ms) ? 1 : 0;
  stop = true;
  trickle.join();
  EXPECT_EQ(closed, 64);
  EXPECT_TRUE(live.Healthy());
}

TEST(ServerAttacks, AFloodFromOneAddressWaitsBehindItself) {
  LiveServer live([](ServerSettings& s) { s.threads = 2; });
  std::atomic<bool> stop{false};
  std::atomic<int> flooded{0};
  std::vector<std::thread> flood;
  for (int i = 0; i < 64; ++i) {
    flood.emplace_back([&] {
      RawConnection c(live.Port(), "127.0.0.3");
      // Each request waits for the store (remote configuration is read per request).
      while (!stop && c.Request("GET", "/v1/config", "", "", 5000ms).status != 0) ++flooded;
    });
  }
  std::this_thread::sleep_for(300ms);
  std::vector<double> ms;
  RawConnection normal(live.Port(), "127.0.0.2");
  for (int i = 0; i < 40; ++i) {
    auto start = Clock::now();
    EXPECT_EQ(normal.Request("GET", "/v1/config", "", "", 5000ms).status, 200);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (i % 10 == 0) {
      EXPECT_TRUE(live.Healthy());
    }
  }
  stop = true;
  for (auto& t : flood) t.join();
  std::sort(ms.begin(), ms.end());
  EXPECT_GT(flooded.load(), 1000);  // the flood did run
  // Unfair queueing put the median at seconds; 100 ms leaves room for a two-core machine running other tests.
  EXPECT_LT(ms[ms.size() / 2], 100.0) << "median of the ordinary client";
  EXPECT_TRUE(live.Healthy());
}

}  // namespace
}  // namespace umb::test
