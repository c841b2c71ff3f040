// Quotas, rate limits and the password back-off, against the real server on loopback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "live_server.h"

namespace umb::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

std::string Batch(int events, std::size_t paramBytes) {
  json list = json::array();
  for (int i = 0; i < events; ++i) list.push_back({{"name", "level_start"}, {"params", {{"p", std::string(paramBytes, 'x')}}}});
  return json{{"events", list}}.dump();
}

std::string LimitOf(const Reply& r) {
  json j = r.Json();
  return j.is_object() ? j.value("limit", "") : "";
}

std::int64_t StoredEvents(LiveServer& live) {
  std::int64_t n = 0;
  for (const auto& row : live.Server().Core().Analytics().Summary()) n += row.count;
  return n;
}

TEST(ServerLimits, AnalyticsCannotFillTheDisk) {
  LiveServer live([](ServerSettings& s) {
    s.limits.analyticsAnonymousPerAddress = {3, 3600, 3};
    s.limits.analyticsBytesPerAccountDay = 4000;
  });
  // Without a token: a small body, a few batches per address.
  EXPECT_EQ(live.Send("POST", "/v1/analytics", Batch(200, 100)).status, 413);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(live.Send("POST", "/v1/analytics", Batch(2, 10)).status, 200);
  Reply refused = live.Send("POST", "/v1/analytics", Batch(2, 10));
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(LimitOf(refused), "analytics_anonymous_per_address");
  EXPECT_GE(std::atoi(refused.retryAfter.c_str()), 1);
  EXPECT_EQ(StoredEvents(live), 6);

  // With a token: what one account stores in a day is bounded in bytes, and a refused batch stores nothing.
  json alice = live.Join("alice");
  int accepted = 0;
  Reply r;
  for (int i = 0; i < 10 && (r = live.Send("POST", "/v1/analytics", Batch(10, 90), alice["token"])).status == 200; ++i)
    ++accepted;
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(LimitOf(r), "analytics_bytes_per_account_day");
  EXPECT_EQ(accepted, 3);  // 10 events of about 110 bytes each: three batches fit in 4000
  EXPECT_EQ(StoredEvents(live), 6 + 30);
}

TEST(ServerLimits, AnalyticsFloodWithTheDefaultsStoresLittle) {
  LiveServer live;
  // The old server took about 1 MB a batch without a token; now a batch is at most 16 KiB and ten get in at once.
  std::string batch = Batch(90, 100);
  ASSERT_LT(batch.size(), 16u * 1024);
  int stored = 0, limited = 0;
  for (int i = 0; i < 200; ++i) {
    Reply r = live.Send("POST", "/v1/analytics", batch);
    stored += r.status == 200;
    limited += r.status == 429 && LimitOf(r) == "analytics_anonymous_per_address";
  }
  EXPECT_EQ(stored, 10);
  EXPECT_EQ(limited, 190);
  EXPECT_EQ(StoredEvents(live), 10 * 90);
  EXPECT_TRUE(live.Healthy());
}

TEST(ServerLimits, AnAccountsLifetimeAnalyticsAreBounded) {
  LiveServer live([](ServerSettings& s) { s.limits.analyticsBytesPerAccountTotal = 2500; });
  json bob = live.Join("bob");
  EXPECT_EQ(live.Send("POST", "/v1/analytics", Batch(10, 90), bob["token"]).status, 200);
  EXPECT_EQ(live.Send("POST", "/v1/analytics", Batch(10, 90), bob["token"]).status, 200);
  Reply r = live.Send("POST", "/v1/analytics", Batch(10, 90), bob["token"]);
  EXPECT_EQ(LimitOf(r), "analytics_bytes_per_account_total");
}

TEST(ServerLimits, ThrowAwayAccountsCannotPileUpVotes) {
  LiveServer live;
  json alice = live.Join("alice");
  std::string id = live.ShareLevel(alice);
  ASSERT_FALSE(id.empty());
  int made = 0;
  std::string refusedBy;
  for (int i = 0; i < 100; ++i) {
    Reply grant = live.Send("POST", "/v1/auth/anonymous", "{}");
    if (grant.status != 200) {
      refusedBy = LimitOf(grant);
      continue;
    }
    ++made;
    std::string token = grant.Json()["token"];
    EXPECT_EQ(live.Call("downloadLevel", {{"level_id", id}}, token).status, 200);
    EXPECT_EQ(live.Call("rateLevel", {{"level_id", id}, {"rate", 1}}, token).status, 200);
  }
  EXPECT_EQ(made, 30);  // the default burst of anonymous accounts per address
  EXPECT_EQ(refusedBy, "anonymous_per_address");
  json rec = live.Call("getLevelInfoInList", {{"levels", {id}}}).Json()["result"][0];
  EXPECT_EQ(rec["like"], made);
  EXPECT_EQ(rec["download"], made);

  // One account voting again and again (each vote replaces the last) is held at its own rate.
  json bob = live.Join("bob");
  int votes = 0;
  Reply r;
  while (votes < 100 && (r = live.Call("rateLevel", {{"level_id", id}, {"rate", votes % 2}}, bob["token"])).status == 200)
    ++votes;
  EXPECT_EQ(votes, 30);
  EXPECT_EQ(LimitOf(r), "votes_per_account");
}

TEST(ServerLimits, PasswordGuessesBackOffAlikeForEveryName) {
  LiveServer live([](ServerSettings& s) {
    s.limits.passwordFreeFailures = 3;
    s.limits.passwordBackoffMaxSeconds = 4;
  });
  ASSERT_TRUE(live.Join("alice").contains("token"));
  auto signIn = [&](const std::string& name, const std::string& password) {
    return live.Send("POST", "/v1/services/signin", json{{"name", name}, {"password", password}}.dump());
  };
  // An existing and an unknown name give the same answers, so the back-off tells nothing about accounts.
  for (const std::string name : {"alice", "nobody"}) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(signIn(name, "guess" + std::to_string(i)).status, 401) << name << " " << i;
    Reply waiting = signIn(name, "password1");  // even the right password waits out the back-off
    EXPECT_EQ(waiting.status, 429) << name;
    EXPECT_EQ(LimitOf(waiting), "password_backoff");
    EXPECT_EQ(waiting.retryAfter, "1");
  }
  std::this_thread::sleep_for(1100ms);
  EXPECT_EQ(signIn("alice", "password1").status, 200);
  // A right password ends the back-off: the next wrong one is an ordinary failure again.
  EXPECT_EQ(signIn("alice", "nope").status, 401);
  EXPECT_EQ(signIn("alice", "password1").status, 200);
}

TEST(ServerLimits, SignInsPerAddressAreRateLimited) {
  LiveServer live([](ServerSettings& s) { s.limits.signInPerAddress = {5, 60, 5}; });
  int answered = 0;
  Reply r;
  while (answered < 20 &&
         (r = live.Send("POST", "/v1/services/signin", R"({"name":"carol","password":"password1"})")).status == 401)
    ++answered;
  EXPECT_EQ(answered, 5);
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(LimitOf(r), "signin_per_address");
  // Another address is not held back by this one.
  RawConnection other(live.Port(), "127.0.0.9");
  EXPECT_EQ(other.Request("POST", "/v1/services/signin", R"({"name":"carol","password":"password1"})").status, 401);
}

TEST(ServerLimits, ATrustedBalancerNamesTheClientsItCarries) {
  LiveServer live([](ServerSettings& s) {
    s.trustedProxy = "127.0.0.1";
    s.limits.signInPerAddress = {2, 60, 2};
    s.limits.passwordBackoffMaxSeconds = 0;  // every attempt below is a wrong one
  });
  auto signIn = [&](const std::string& from, const std::string& forwarded) {
    RawConnection c(live.Port(), from);
    std::string body = R"({"name":"dave","password":"password1"})";
    c.Send("POST /v1/services/signin HTTP/1.1\r\nX-Forwarded-For: 10.9.9.9, " + forwarded + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body);
    Reply r = c.Read();
    return r.status == 429 ? LimitOf(r) : std::to_string(r.status);
  };
  // Behind the balancer each client has its own count (the last entry is the one the balancer wrote).
  for (const char* client : {"203.0.113.5", "203.0.113.6", "2001:db8::1"})
    for (int i = 0; i < 2; ++i) EXPECT_EQ(signIn("127.0.0.1", client), "401") << client;
  EXPECT_EQ(signIn("127.0.0.1", "203.0.113.5"), "signin_per_address");
  EXPECT_EQ(signIn("127.0.0.1", "2001:db8::2"), "signin_per_address") << "one IPv6 /64 is one client";
  // Anyone else naming a client is counted as itself.
  EXPECT_EQ(signIn("127.0.0.7", "198.51.100.1"), "401");
  EXPECT_EQ(signIn("127.0.0.7", "198.51.100.2"), "401");
  EXPECT_EQ(signIn("127.0.0.7", "198.51.100.3"), "signin_per_address");
}

TEST(ServerLimits, LimitsParseFromTheirNames) {
  LimitSettings l;
  std::string error;
  EXPECT_TRUE(l.Apply("votes_per_account=10/60/5", &error));
  EXPECT_EQ(l.votesPerAccount.count, 10);
  EXPECT_EQ(l.votesPerAccount.periodSeconds, 60);
  EXPECT_EQ(l.votesPerAccount.burst, 5);
  EXPECT_TRUE(l.Apply("signin_per_address=off", &error));
  EXPECT_EQ(l.signInPerAddress.count, 0);
  for (const char* bad : {"votes_per_account=10", "votes_per_account=0/60", "votes_per_account=x/60", "nope=1/1"})
    EXPECT_FALSE(l.Apply(bad, &error)) << bad;
}

}  // namespace
}  // namespace umb::test
