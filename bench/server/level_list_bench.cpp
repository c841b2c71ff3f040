// The server's answer time of the shared-level lists and the name search with 100,000 levels in its store
// (read from the store, not from the server's cache of first pages),
// against the same call on a store of 1,000 levels made the same way, timed in turn in the same loop: with
// indexes the ratio stays near 1, a scan would grow it with the store. SQLite always; PostgreSQL when
// UMB_TEST_POSTGRES is set. The calls go to the server's functions as its routes make them, answer text
// included, without the network.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "server/crypto_utils.h"
#include "server/level_tallies.h"
#include "server/server_core.h"
#ifdef UMB_HAVE_POSTGRES
#include "server/postgres/any_store_opener.h"
#endif

namespace umb {
namespace {

using nlohmann::json;

constexpr int kBigStore = 100000;
constexpr int kReferenceStore = 1000;
constexpr int kVocabulary = 2000;
constexpr int kRowsPerInsert = 200;
constexpr int kHits = 60;

// Made-up words of two to four syllables; low numbers are the common words of names.
std::string Word(int i) {
  static const char* const kSyllables[] = {"ka", "lo", "mi", "ru", "ten", "vo", "sha", "dri", "el", "fon",
                                           "gar", "ix", "ju", "ne", "pol", "qua", "sto", "ur", "wy", "zen"};
  std::string w;
  int n = 2 + i % 3;
  for (int k = 0, v = i; k < n; ++k, v /= 20) w += kSyllables[(v + k * 7) % 20];
  return w;
}

struct Store {
  std::unique_ptr<ServerCore> core;
  std::string commonWord, middleWord, rareWord, someId;
  int levels = 0;
};

void Insert(SqlSession& s, const std::string& head, int columns, const std::vector<SqlValue>& values) {
  if (values.empty()) return;
  std::string row = "(?";
  for (int c = 1; c < columns; ++c) row += ",?";
  row += ")";
  std::string sql = head;
  for (std::size_t r = 0; r < values.size() / static_cast<std::size_t>(columns); ++r) sql += (r ? "," : " VALUES ") + row;
  s.Exec(sql, values);
}

// Levels as players share them: names of one to three words (a heavy head of common words), dates a few
// seconds to a minute apart, downloads with a long tail and a few hits (the head of TOP, tens of thousands of
// downloads), likes and difficulty votes in step with downloads.
void Seed(const ServerSettings& settings, int levels, Store& store) {
  const std::string& url = settings.dbUrl;
  auto db = settings.openStore ? settings.openStore(url, 1) : OpenSqlDatabase(url, 1);
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> u(0, 1);
  auto pick = [&] { return static_cast<int>(kVocabulary * u(rng) * u(rng) * u(rng)); };
  std::int64_t date = 1700000000000;
  std::vector<SqlValue> lv, wv, rv, dv;
  auto flush = [&](SqlSession& s, bool all) {
    if (all || lv.size() >= kRowsPerInsert * 9) {
      Insert(s, "INSERT INTO levels (id, owner, name, user_name, data, size, date, downloads, plays)", 9, lv);
      lv.clear();
    }
    if (all || wv.size() >= kRowsPerInsert * 3) {
      Insert(s, "INSERT INTO level_words (word, level_id, date)", 3, wv);
      wv.clear();
    }
    if (all || rv.size() >= kRowsPerInsert * 3) {
      Insert(s, "INSERT INTO rate_votes (level_id, uid, rate)", 3, rv);
      rv.clear();
    }
    if (all || dv.size() >= kRowsPerInsert * 3) {
      Insert(s, "INSERT INTO diff_votes (level_id, uid, vote)", 3, dv);
      dv.clear();
    }
  };
  db->Transaction([&](SqlSession& s) {
    for (int i = 0; i < levels; ++i) {
      std::string id = RandomHex(10);
      date += 1000 + static_cast<std::int64_t>(u(rng) * 60000);
      std::vector<std::string> words;
      int n = 1 + static_cast<int>(u(rng) * 3);
      std::string name;
      for (int k = 0; k < n; ++k) {
        std::string w = Word(pick());
        name += (k ? " " : "") + w;
        if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
      }
      double t = u(rng);
      std::int64_t downloads = static_cast<std::int64_t>(1000 * t * t * t * t * t * t * t * t * t * t);
      // A few hits that everyone plays: the head of the TOP list.
      if (i % (levels / kHits) == 7) downloads = 10000 + static_cast<std::int64_t>(u(rng) * 40000);
      lv.insert(lv.end(), {id, "g" + std::to_string(i % 2000), name, "player" + std::to_string(i % 2000),
                           RandomHex(16) + std::to_string(date), std::int64_t{600}, date, downloads, downloads / 2});
      for (const auto& w : words) wv.insert(wv.end(), {w, id, date});
      for (std::int64_t v = 0; v < downloads / 10; ++v) rv.insert(rv.end(), {id, "v" + std::to_string(v), v % 3 ? 1 : 0});
      for (std::int64_t v = 0; v < downloads / 20; ++v) dv.insert(dv.end(), {id, "v" + std::to_string(v), 1 + v % 3});
      if (i == levels / 2) store.someId = id;
      flush(s, false);
    }
    flush(s, true);
  });
  LevelTallies::CountMissing(*db);  // as a server started on an older store does
  // What autovacuum does on a live server after a load like this: statistics, and the visibility map that lets
  // a deep page be counted off the index alone. VACUUM runs outside a transaction, so through psql.
  if (db->EngineName() == "postgresql")
    std::system(("psql '" + url + "' -qc 'VACUUM ANALYZE levels, level_words, level_tallies, rate_votes, diff_votes'")
                    .c_str());
  // The words searched for, by how many levels they name in this store.
  db->Transaction([&](SqlSession& s) {
    auto r = s.Exec("SELECT word, COUNT(*) FROM level_words GROUP BY word ORDER BY COUNT(*) DESC, word");
    std::int64_t middle = levels / 500, best = -1;
    store.levels = levels;
  store.commonWord = ColumnText(r.rows.at(0), 0);
    for (const auto& row : r.rows) {
      std::int64_t n = ColumnInt(row, 1);
      if (best < 0 || std::llabs(n - middle) < std::llabs(best - middle)) best = n, store.middleWord = ColumnText(row, 0);
      if (n <= 3 && store.rareWord.empty()) store.rareWord = ColumnText(row, 0);
    }
  });
}

Store* OpenStore(const std::string& engine, int levels) {
  static std::map<std::string, std::unique_ptr<Store>> stores;
  std::string key = engine + std::to_string(levels);
  auto& slot = stores[key];
  if (slot) return slot.get();
  ServerSettings s;
  if (engine == "sqlite") {
    auto dir = std::filesystem::temp_directory_path() / ("umb-list-bench-" + RandomHex(6));
    std::filesystem::create_directories(dir);
    static std::vector<std::filesystem::path> dirs;
    if (dirs.empty())
      std::atexit([] {
        std::error_code ec;
        for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
      });
    dirs.push_back(dir);
    s.dbUrl = "sqlite:" + (dir / "levels.sqlite").string();
  } else {
    const char* base = std::getenv("UMB_TEST_POSTGRES");
    if (!base) return nullptr;
    std::string schema = "umb_list_bench_" + RandomHex(6);
    std::system(("psql '" + std::string(base) + "' -qc 'CREATE SCHEMA " + schema + "' >/dev/null 2>&1").c_str());
    // The stores are large: they go when the run ends (idle connections hold no locks).
    static std::vector<std::string> schemas;
    if (schemas.empty())
      std::atexit([] {
        for (const auto& name : schemas)
          std::system(("psql '" + std::string(std::getenv("UMB_TEST_POSTGRES")) + "' -qc 'DROP SCHEMA " + name +
                       " CASCADE' >/dev/null 2>&1")
                          .c_str());
      });
    schemas.push_back(schema);
    s.dbUrl = std::string(base) + (std::string(base).find('?') == std::string::npos ? "?" : "&") +
              "options=-csearch_path%3D" + schema;
  }
#ifdef UMB_HAVE_POSTGRES
  s.openStore = OpenAnyStore;
#endif
  slot = std::make_unique<Store>();
  slot->core = std::make_unique<ServerCore>(s);
  Seed(s, levels, *slot);
  return slot.get();
}

using Request = std::function<std::pair<std::string, json>(const Store&)>;

double AnswerMillis(Store& store, const std::pair<std::string, json>& call) {
  // The first pages of NEW and TOP are kept in the server's cache between writes: a share drops them, so the
  // timed call reads the store as the first one after a write does.
  if (call.second.is_null()) store.core->Cache().LevelChanged(store.someId, LevelCache::Change::Shared);
  auto t0 = std::chrono::steady_clock::now();
  std::string text = store.core->Functions().Call(call.first, call.second, std::nullopt).dump();
  benchmark::DoNotOptimize(text);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Run(benchmark::State& state, const std::string& engine, const Request& request) {
  Store* big = OpenStore(engine, kBigStore);
  Store* reference = OpenStore(engine, kReferenceStore);
  if (!big || !reference) {
    state.SkipWithError("UMB_TEST_POSTGRES not set");
    return;
  }
  auto bigCall = request(*big), refCall = request(*reference);
  AnswerMillis(*big, bigCall);  // warm: the first call reads pages from disk
  AnswerMillis(*reference, refCall);
  double bigSum = 0, refSum = 0, bigMax = 0;
  for (auto _ : state) {
    double b = AnswerMillis(*big, bigCall);
    double r = AnswerMillis(*reference, refCall);
    state.SetIterationTime(b / 1000);
    bigSum += b;
    refSum += r;
    bigMax = std::max(bigMax, b);
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["ms_100k"] = bigSum / n;
  state.counters["max_ms_100k"] = bigMax;
  state.counters["ms_1k"] = refSum / n;
  state.counters["ratio"] = refSum > 0 ? bigSum / refSum : 0;
  state.counters["records"] = static_cast<double>(big->core->Functions().Call(bigCall.first, bigCall.second, std::nullopt).size());
}

const std::pair<const char*, Request> kCases[] = {
    {"New", [](const Store&) { return std::pair{std::string("getNewReleaseLevels"), json()}; }},
    {"Top", [](const Store&) { return std::pair{std::string("getTopDownloadLevels"), json()}; }},
    {"NewPage500",
     [](const Store&) { return std::pair{std::string("getNewReleaseLevels"), json{{"offset", 500}, {"limit", 50}}}; }},
    {"TopPage500",
     [](const Store&) { return std::pair{std::string("getTopDownloadLevels"), json{{"offset", 500}, {"limit", 50}}}; }},
    {"TopDeepestPage",
     [](const Store& s) {
       int offset = std::min(LevelFunctions::kMaxListOffset, s.levels - 50);
       return std::pair{std::string("getTopDownloadLevels"), json{{"offset", offset}, {"limit", 50}}};
     }},
    {"SearchCommonWord", [](const Store& s) { return std::pair{std::string("searchLevels"), json{{"query", s.commonWord}}}; }},
    {"SearchRareWord", [](const Store& s) { return std::pair{std::string("searchLevels"), json{{"query", s.rareWord}}}; }},
    {"SearchTwoWords",
     [](const Store& s) {
       return std::pair{std::string("searchLevels"), json{{"query", s.commonWord + " " + s.middleWord}}};
     }},
    {"SearchById", [](const Store& s) { return std::pair{std::string("searchLevels"), json{{"query", s.someId}}}; }},
};

const bool kRegistered = [] {
  for (const char* engine : {"sqlite", "postgres"})
    for (const auto& [name, request] : kCases)
      benchmark::RegisterBenchmark((std::string("BM_LevelList/") + name + "/" + engine).c_str(),
                                   [engine = std::string(engine), request = request](benchmark::State& s) {
                                     Run(s, engine, request);
                                   })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace umb
