// Requests per second of "getNewReleaseLevels" and of a level download on loopback, against the real server
// over SQLite (and PostgreSQL when UMB_TEST_POSTGRES is set). Each benchmark thread is one keep-alive client.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "server/crypto_utils.h"
#include "server/level_validator.h"
#include "server/umb_server.h"
#ifdef UMB_HAVE_POSTGRES
#include "server/postgres/any_store_opener.h"
#endif

namespace umb {
namespace {

constexpr int kLevels = 500;
constexpr int kVoters = 20;

// One store's running server, with what Run needs to query it. The directory is set for SQLite and
// stays empty for PostgreSQL.
struct BenchServer {
  std::unique_ptr<UmbServer> server;
  std::string fileName;
  std::string dir;
};

// Adding i shifts the gaps: level 0 has "_" at cells 0, 3, 6 and so on, level 1 at cells 2, 5, 8.
// The cells repeat every 3 levels and bg every 4, so the JSON before encoding repeats every 12.
std::string LevelText(int i) {
  std::string data;
  for (int c = 0; c < 200; ++c) data += (c + i) % 3 ? "00000001" : "_";
  return EncodeLevelText(R"({"objects":[],"tilemaps":[{"x0":0,"x1":199,"y0":0,"y1":0,"data":")" + data +
                             R"("}],"bg":)" + std::to_string(i % 4) + R"(,"sub_bg":[]})",
                         DefaultLevelKeyText());
}

// Levels with downloads and votes, so that each list record costs what it costs in use.
void Seed(ServerCore& core) {
  Player author = core.Identity().CreateAccount("author", "password1").player;
  std::vector<Player> voters;
  for (int v = 0; v < kVoters; ++v) voters.push_back(core.Identity().CreateAccount("voter" + std::to_string(v), "password1").player);
  for (int i = 0; i < kLevels; ++i) {
    std::string name = RandomHex(16) + std::to_string(1700000000 + i);
    std::string text = LevelText(i);
    // The file goes into storage first; shareLevel then refers to it by the same name in
    // "content", with the size of the encoded text.
    core.Storage().Put(name, text, author);
    std::string id = core.Functions().Call("shareLevel", {{"level_name", "Level " + std::to_string(i)}, {"content", name},
                                                          {"user_name", "author"}, {"size", text.size()}, {"old_id", ""},
                                                          {"uid", author.uid}, {"frames", 60},
                                                          {"recording", "10 down\n"}},
                                           author);
    core.Verification().RunOne();  // the verifier double trusts the run: the level is public
    // The step varies how much use a level has had: those with i % 4 of 0, 1, 2 and 3 get 20, 10,
    // 7 and 5 voters.
    for (int v = 0; v < kVoters; v += 1 + i % 4) {
      core.Functions().Call("downloadLevel", {{"level_id", id}}, voters[v]);
      core.Functions().Call("rateLevel", {{"level_id", id}, {"rate", (i + v) % 2}}, voters[v]);
      core.Functions().Call("rateDiff", {{"level_id", id}, {"index", (i + v) % 3 + 1}}, voters[v]);
    }
  }
}

// Builds and seeds the store's server on the first call and returns that same one afterwards. The
// lock is held throughout, so with four benchmark threads one builds while the others wait here,
// before their timed loops begin. The static map keeps the servers alive until the process exits.
BenchServer& Server(const std::string& store) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<BenchServer>> servers;
  std::lock_guard lock(mutex);
  auto& slot = servers[store];
  if (slot) return *slot;
  slot = std::make_unique<BenchServer>();
  ServerSettings s;
  s.port = 0;
  s.threads = 8;
  // The cost of deriving a key grows with this count, and seeding creates 21 accounts.
  s.pbkdf2Iterations = 1000;
  s.logRequests = false;
  s.verifierPath = UMB_VERIFIER_DOUBLE;
#ifdef UMB_HAVE_POSTGRES
  s.openStore = OpenAnyStore;
#endif
  if (store == "sqlite") {
    slot->dir = (std::filesystem::temp_directory_path() / ("umb-bench-" + RandomHex(6))).string();
    std::filesystem::create_directories(slot->dir);
    s.dbUrl = "sqlite:" + slot->dir + "/bench.sqlite";
  } else {
    std::string schema = "umb_bench_" + RandomHex(6);
    // Run has checked that the variable is set before it calls this function; a string must not be
    // built from a null pointer.
    s.dbUrl = std::string(std::getenv("UMB_TEST_POSTGRES"));
    // A schema of its own, created by the first statement of every connection.
    s.dbUrl += (s.dbUrl.find('?') == std::string::npos ? "?" : "&") + std::string("options=-csearch_path%3D") + schema;
    // The schema has to exist before the server creates its tables: the search_path in the URL
    // selects a schema but does not create one.
    std::system(("psql '" + std::string(std::getenv("UMB_TEST_POSTGRES")) + "' -qc 'CREATE SCHEMA " + schema + "' >/dev/null 2>&1").c_str());
  }
  slot->server = std::make_unique<UmbServer>(s);
  Seed(slot->server->Core());
  slot->server->Start();
  // The download benchmarks all fetch the file of the first listed level. If seeding left the list
  // empty, at(0) throws here, before anything is measured.
  auto levels = slot->server->Core().Functions().Call("getNewReleaseLevels", nullptr, std::nullopt);
  slot->fileName = levels.at(0)["data"].get<std::string>();
  return *slot;
}

void Run(benchmark::State& state, const std::string& store, bool download) {
  if (store == "postgres" && !std::getenv("UMB_TEST_POSTGRES")) {
    state.SkipWithError("UMB_TEST_POSTGRES not set");
    return;
  }
  BenchServer& b = Server(store);
  httplib::Client client("127.0.0.1", b.server->Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  std::string path = "/v1/storage/levels/" + b.fileName;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    auto res = download ? client.Get(path.c_str())
                        : client.Post("/v1/functions/getNewReleaseLevels", "{}", "application/json");
    if (!res || res->status != 200) {
      state.SkipWithError("request failed");
      break;
    }
    bytes += static_cast<std::int64_t>(res->body.size());
  }
  // Each thread reports its own requests and body bytes, and the library adds them up over the
  // threads.
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(bytes);
}

void BM_NewReleaseLevels_Sqlite(benchmark::State& s) { Run(s, "sqlite", false); }
void BM_LevelDownload_Sqlite(benchmark::State& s) { Run(s, "sqlite", true); }
void BM_NewReleaseLevels_Postgres(benchmark::State& s) { Run(s, "postgres", false); }
void BM_LevelDownload_Postgres(benchmark::State& s) { Run(s, "postgres", true); }

// A client spends much of each request waiting for the server, which costs it no CPU time. Rates
// therefore have to be taken from the wall clock, or they would come out too high.
BENCHMARK(BM_NewReleaseLevels_Sqlite)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_LevelDownload_Sqlite)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_NewReleaseLevels_Postgres)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_LevelDownload_Postgres)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace
}  // namespace umb

BENCHMARK_MAIN();
