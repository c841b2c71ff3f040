// Small faults of the old server, each against the real server on loopback.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "live_server.h"

namespace umb::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Three bodies are objects with one member of the wrong type and three are not objects at all;
// sign-in must answer 400 for them too, not the 401 of a failed password.
TEST(ServerFaults, WrongJsonTypesAreTheCallersMistake) {
  LiveServer live;
  for (const char* path : {"/v1/services/accounts", "/v1/services/signin"}) {
    for (const char* body : {R"({"name":5,"password":"password1"})", R"({"name":"alice","password":[1]})",
                             R"({"name":{"a":1},"password":"password1"})", R"([])", R"("alice")", R"(12)"}) {
      Reply r = live.Send("POST", path, body);
      EXPECT_EQ(r.status, 400) << path << " " << body << " " << r.body;
    }
  }
  EXPECT_TRUE(live.Healthy());
}

TEST(ServerFaults, LeaderboardValuesStayWithinSixtyFourBits) {
  LiveServer live;
  json alice = live.Join("alice");
  std::string services = live.Send("POST", "/v1/services/signin", R"({"name":"alice","password":"password1"})").Json()["token"];
  // The value is pasted in as text, so the server parses exactly these digits and no C++ number
  // type in the test rounds them first.
  auto submit = [&](const std::string& value) {
    return live.Send("POST", "/v1/services/leaderboards/best/scores", R"({"value":)" + value + "}", services);
  };
  // Each value is outside the signed range in its own way. 18446744073709551615 would wrap to -1
  // in a plain cast, and -9223372036854775809 does not fit an integer, so the JSON library reads
  // it as a double, which rounds to the lowest valid value.
  for (const char* tooBig : {"9223372036854775808", "18446744073709551615", "1e19", "-9223372036854775809"})
    EXPECT_EQ(submit(tooBig).status, 400) << tooBig;
  // The minimum has to go first: once the maximum is stored as the best, a lower score could no
  // longer show up in the reply.
  EXPECT_EQ(submit("-9223372036854775808").Json()["best"], std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(submit("9223372036854775807").Json()["best"], std::numeric_limits<std::int64_t>::max());
  json top = live.Send("GET", "/v1/services/leaderboards/best/top").Json();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]["value"], std::numeric_limits<std::int64_t>::max());
  // The same bound for the counts of callable functions: a huge size is out of range, not a wrapped one.
  Reply share = live.Call("shareLevel", {{"level_name", "L"}, {"content", FreshFileName()}, {"user_name", "u"},
                                         {"size", 18446744073709551615ull}, {"old_id", ""}, {"uid", alice["uid"]}},
                          alice["token"]);
  EXPECT_EQ(share.status, 400);
  EXPECT_EQ(live.Call("getLevelInfoInList", {{"levels", json::array()}, {"offset", 1e300}}).status, 400);
}

TEST(ServerFaults, ControlBytesInPathsNeverReachTheLog) {
  LiveServer live;
  for (const char* path : {"/v1/health%0AGET /v1/forged 200 in=0 out=0", "/v1/health%00", "/v1/db/android/%0D%0A",
                           "/v1/health%zz"}) {
    RawConnection c(live.Port());
    std::string escaped;
    // A raw space would end the path in the request line, so spaces are escaped; the percent
    // sequences go out unchanged for the server to decode or refuse.
    for (char ch : std::string(path)) escaped += ch == ' ' ? std::string("%20") : std::string(1, ch);
    EXPECT_EQ(c.Request("GET", escaped).status, 400) << path;
  }
  std::string log = live.Log();
  // Searches for a character, because the literal "\0" would count as an empty string and be found
  // at once.
  EXPECT_EQ(log.find('\0'), std::string::npos);
  EXPECT_EQ(log.find("\nGET /v1/forged"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /v1/health%0AGET"), std::string::npos) << log;  // logged, escaped
  EXPECT_TRUE(live.Healthy());
}

TEST(ServerFaults, LevelUploadsOfAnyContentTypeAndSize) {
  LiveServer live;
  json alice = live.Join("alice");
  std::string text = LevelDocument(12000);
  ASSERT_GT(text.size(), 8192u);
  // What curl --data-binary sends: a form content type.
  Reply form = live.Send("PUT", "/v1/storage/levels/" + FreshFileName(), text, alice["token"],
                         "application/x-www-form-urlencoded");
  EXPECT_EQ(form.status, 200) << form.body;
  EXPECT_EQ(form.Json()["size"], text.size());

  // And its "Expect: 100-continue": the body follows the interim answer.
  RawConnection c(live.Port());
  std::string name = FreshFileName();
  // Only the header goes out here. The body waits until the 100 has been read, and the final
  // status is a second reply on the same connection.
  ASSERT_TRUE(c.Send("PUT /v1/storage/levels/" + name + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                     alice["token"].get<std::string>() + "\r\nContent-Length: " + std::to_string(text.size()) +
                     "\r\nExpect: 100-continue\r\n\r\n"));
  EXPECT_EQ(c.Read().status, 100);
  ASSERT_TRUE(c.Send(text));
  Reply stored = c.Read();
  EXPECT_EQ(stored.status, 200);
  EXPECT_EQ(live.Send("GET", "/v1/storage/levels/" + name).body, text);
}

TEST(ServerFaults, OversizedHeadersAndBodiesAreRefusedEarly) {
  LiveServer live([](ServerSettings& s) { s.maxBodyBytes = 64 * 1024; });
  // The bodies test early refusal. The first announces 100000 bytes and sends none, so the header
  // alone must bring the 413. The second sends one chunk of 0x2000 = 8192 bytes without the
  // closing chunk; that is under the 65536 set above, so sign-in must have a lower bound of its
  // own.
  struct Case {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"header too large", "GET /v1/health HTTP/1.1\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n", 431},
      {"too many fields", [] {
         std::string r = "GET /v1/health HTTP/1.1\r\n";
         // These 100 fields take only 890 bytes, far less than the 9000 of the case before, so
         // their number is what gets refused.
         for (int i = 0; i < 100; ++i) r += "X-" + std::to_string(i) + ": 1\r\n";
         return r + "\r\n";
       }(), 431},
      {"body past the route's bound", "POST /v1/services/signin HTTP/1.1\r\nContent-Length: 100000\r\n\r\n", 413},
      {"chunked body past the bound", "POST /v1/services/signin HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2000\r\n" +
                                          std::string(0x2000, 'a') + "\r\n", 413},
      {"not HTTP", "HELLO\r\n\r\n", 400},
      {"unknown route", "GET /v1/secret HTTP/1.1\r\n\r\n", 404},
      {"wrong method", "DELETE /v1/health HTTP/1.1\r\n\r\n", 405},
  };
  for (const Case& c : cases) {
    RawConnection raw(live.Port());
    ASSERT_TRUE(raw.Send(c.request)) << c.what;
    EXPECT_EQ(raw.Read().status, c.status) << c.what;
    // The connection must end as well, or leftover bytes of a refused body could be read as the
    // next request.
    EXPECT_TRUE(raw.ClosedWithin(3000ms)) << c.what;
  }
  EXPECT_TRUE(live.Healthy());
}

}  // namespace
}  // namespace umb::test
