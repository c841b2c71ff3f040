// The fuzz entry over the request router, run by gcc builds over its seeds and generated hostile requests;
// the clang build runs the same entry under libFuzzer (scripts/fuzz-server.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server_request_fuzz_entry.h"

namespace umb {
namespace {

// Passes the length along with the pointer, so zero bytes inside an input do not cut it short.
int Feed(const std::string& input) {
  return FuzzServerRequest(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(ServerFuzzEntry, SeedsReachTheHandlers) {
  // UMB_SOURCE_DIR must be set in the environment and point at the source tree, since the seeds
  // are read from there.
  auto dir = std::filesystem::path(std::getenv("UMB_SOURCE_DIR")) / "tools/fuzz/server/corpus";
  int seeds = 0, served = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    int status = Feed(ss.str());
    ++seeds;
    served += status == 200 || status == 409 ? 1 : 0;  // 409: a record the seed made in an earlier run
    EXPECT_TRUE(status == 0 || (status >= 200 && status < 500)) << entry.path() << ": " << status;
  }
  // The minimum keeps an empty or thinned-out corpus from passing unnoticed. The half below is an
  // integer division, so 11 seeds need 5 served.
  EXPECT_GE(seeds, 10);
  EXPECT_GE(served, seeds / 2) << "most seeds should be requests the handlers accept";
}

TEST(ServerFuzzEntry, HostileRequestsAreRefusedWithoutAFault) {
  std::vector<std::string> inputs;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The counters are appended as raw bytes, not digits. 16 routes, 3 tokens and 6 bodies make 288
  // inputs.
  for (char route = 0; route < 16; ++route) {
    for (char token = 0; token < 3; ++token) {
      std::string head = std::string("\x01") + route + token;
      inputs.push_back(head + "\n{\"data\":" + deep + "}");
      inputs.push_back(head + "x%00y\n{}");
      // Numbers at the edges: the largest unsigned 64-bit integer, a double near the lowest one,
      // and 1e999, which no double can hold.
      inputs.push_back(head + "@uid/../..\n{\"value\":18446744073709551615,\"steps\":-1e308,\"percent\":1e999}");
      inputs.push_back(head + "getLevelInfoInList\n{\"data\":{\"levels\":[1,null,{}],\"offset\":-1,\"limit\":1e300}}");
      inputs.push_back(head + "shareLevel\n{\"data\":{\"size\":9.5e18,\"uid\":\"@uid\",\"content\":\"@file\"}}");
      inputs.push_back(head + "\n\xff\xfe\"\\u0000");
    }
  }
  // The explicit length 1 is needed because a plain "\x00" literal would give an empty string and
  // lose the leading byte.
  inputs.push_back(std::string("\x00", 1) + "GET /v1/health%0A HTTP/1.1\r\n\r\n");
  inputs.push_back(std::string("\x00", 1) + "POST /v1/analytics HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n");
  inputs.push_back(std::string("\x00", 1) + "GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n");
  for (const std::string& in : inputs) {
    int status = Feed(in);
    // Prints only the first 80 bytes, as the nested inputs run to over 200000.
    EXPECT_TRUE(status == 0 || (status >= 200 && status < 500)) << status << " for " << in.substr(0, 80);
  }
}

}  // namespace
}  // namespace umb
