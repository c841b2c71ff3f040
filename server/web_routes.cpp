#include "server/web_routes.h"

#include <functional>

#include "server/api_error.h"
#include "server/identity_service.h"
#include "server/web_pages.h"

namespace umb {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxQuery = 64;

// The pages carry no script and take styles and pictures from this server only; if a name ever slipped past
// the escaping it could not run.
const char* const kPolicy =
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

// Browsers ask again each time (the server's own cache answers without the store), so a fresh share shows on
// the next visit; refusals are not kept at all.
HttpResponse Html(int status, std::shared_ptr<const std::string> html, bool cacheable = true) {
  HttpResponse r = HttpResponse::Shared(status, "text/html; charset=utf-8", std::move(html));
  r.headers = {{"Content-Security-Policy", kPolicy},
               {"X-Content-Type-Options", "nosniff"},
               {"Referrer-Policy", "same-origin"},
               {"Cache-Control", cacheable ? "no-cache" : "no-store"}};
  return r;
}

HttpResponse NotFoundPage() {
  static const auto kPage = std::make_shared<const std::string>(WebPages::NotFound());
  return Html(404, kPage);
}

HttpResponse RefusedPage(const ApiError& e) {
  HttpResponse r = Html(e.Status(), std::make_shared<const std::string>(WebPages::Refused(e.Status(), e.what())), false);
  r.retryAfterSeconds = e.RetryAfterSeconds();
  return r;
}

json Result(const std::shared_ptr<const std::string>& answer) {
  json parsed = json::parse(*answer, nullptr, false);
  return parsed.is_object() && parsed.contains("result") ? parsed["result"] : json::array();
}

std::string Query(const HttpRequest& req) {
  auto it = req.query.find("q");
  std::string q = it == req.query.end() ? std::string() : it->second;
  while (!q.empty() && q.back() == ' ') q.pop_back();
  while (!q.empty() && q.front() == ' ') q.erase(0, 1);
  return q;
}

// A listed level's record from the records' cache; nothing for a level that is unknown, hidden or waiting.
std::optional<json> LevelRecord(ServerCore& core, const std::string& id) {
  json records = Result(*core.Functions().CachedAnswer("getLevelInfoInList", json{{"levels", json::array({id})}}));
  if (!records.is_array() || records.empty() || !records[0].is_object()) return std::nullopt;
  return records[0];
}

// The cache key of a page and the level it depends on alone (empty: it depends on all levels).
struct PageKey {
  std::string key;
  std::string level;
};

// A page is built from the store (or the lists' cache); nothing means a 404.
using Builder = std::function<std::optional<std::string>()>;

HttpResponse Serve(PageCache& pages, const PageKey& k, const Builder& build) {
  if (auto cached = pages.Page(k.key)) return Html(200, cached);
  // Taken before the read: a write that lands meanwhile keeps this page out of the cache.
  std::uint64_t generation = pages.Generation(k.level);
  std::optional<std::string> html = build();
  if (!html) return NotFoundPage();
  auto shared = std::make_shared<const std::string>(std::move(*html));
  pages.Store(k.key, k.level, shared, generation);
  return Html(200, shared);
}

}  // namespace

void WebRoutes::Install(Router& router, ServerCore& core) {
  PageCache& pages = core.Cache().Pages();
  RateLimiter& limiter = core.Limiter();
  const LimitSettings& limits = core.Settings().limits;

  // Every page goes past here first (the peek runs before the handler); a cached page is answered at once.
  using KeyOf = std::function<std::optional<PageKey>(const HttpRequest&)>;
  auto peekWith = [&pages, &limiter, &limits](KeyOf keyOf) {
    return [&pages, &limiter, &limits, keyOf](const HttpRequest& req) -> std::optional<HttpResponse> {
      try {
        limiter.Take("pages_per_address", limits.pagesPerAddress, req.clientAddress);
      } catch (const ApiError& e) {
        return RefusedPage(e);
      }
      if (!keyOf) return std::nullopt;  // not a cached page: only the rate
      auto k = keyOf(req);
      if (!k) return NotFoundPage();
      if (auto cached = pages.Page(k->key)) return Html(200, cached);
      return std::nullopt;
    };
  };
  // Refusals of the store's side (a query too long, say) are shown as pages too.
  auto guarded = [](std::function<HttpResponse(const HttpRequest&)> f) {
    return [f](const HttpRequest& req) {
      try {
        return f(req);
      } catch (const ApiError& e) {
        return RefusedPage(e);
      }
    };
  };

  KeyOf homeKey = [](const HttpRequest&) { return std::optional<PageKey>(PageKey{"/", ""}); };
  router.Add("GET", "/", 0, guarded([&core, &pages, homeKey](const HttpRequest& req) {
    return Serve(pages, *homeKey(req), [&core] {
      auto newest = core.Functions().CachedAnswer("getNewReleaseLevels", json::object());
      auto top = core.Functions().CachedAnswer("getTopDownloadLevels", json::object());
      return std::optional<std::string>(WebPages::Home(Result(*newest), Result(*top)));
    });
  })).peek = peekWith(homeKey);

  KeyOf levelKey = [](const HttpRequest& req) -> std::optional<PageKey> {
    const std::string& id = req.params.at(0);
    if (id.size() > 64) return std::nullopt;
    return PageKey{"/level/" + id, id};
  };
  router.Add("GET", "/level/{}", 0, guarded([&core, &pages, levelKey](const HttpRequest& req) {
    auto k = levelKey(req);
    if (!k) return NotFoundPage();
    std::string id = req.params.at(0);
    return Serve(pages, *k, [&core, id]() -> std::optional<std::string> {
      auto record = LevelRecord(core, id);
      if (!record) return std::nullopt;
      json board = core.Functions().Call("getLevelBoard", json{{"level_id", id}}, std::nullopt);
      return WebPages::Level(*record, board, core.Pictures().Enabled());
    });
  })).peek = peekWith(levelKey);

  // The picture is drawn by the verifier's sandboxed child and kept by level version; the page's address
  // names the version, so browsers may keep it too.
  router.Add("GET", "/level/{}/picture.png", 0, guarded([&core](const HttpRequest& req) {
    const std::string& id = req.params.at(0);
    auto record = id.size() > 64 ? std::nullopt : LevelRecord(core, id);
    if (!record) return NotFoundPage();
    std::string version = id + "@" + std::to_string(record->value("date", std::int64_t{0}));
    std::string file = record->value("data", std::string());
    bool unavailable = false;
    auto png = core.Pictures().Png(
        version,
        [&core, &file] {
          auto content = core.Storage().Content(file);
          return content ? *content : std::string();
        },
        &unavailable);
    if (!png) {
      if (!unavailable) return NotFoundPage();
      auto page = std::make_shared<const std::string>(WebPages::Refused(503, "the picture cannot be drawn now"));
      HttpResponse r = Html(503, page, false);
      r.retryAfterSeconds = 5;
      return r;
    }
    HttpResponse r = HttpResponse::Shared(200, "image/png", png);
    r.headers = {{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "public, max-age=86400"}};
    return r;
  })).peek = peekWith(nullptr);

  KeyOf playerKey = [](const HttpRequest& req) -> std::optional<PageKey> {
    const std::string& name = req.params.at(0);
    if (!IdentityService::IsValidDisplayName(name)) return std::nullopt;
    return PageKey{"/player/" + name, ""};
  };
  router.Add("GET", "/player/{}", 0, guarded([&core, &pages, playerKey](const HttpRequest& req) {
    auto k = playerKey(req);
    if (!k) return NotFoundPage();
    std::string name = req.params.at(0);
    return Serve(pages, *k, [&core, name]() -> std::optional<std::string> {
      auto levels = core.Functions().AuthorLevels(name);
      if (!levels) return std::nullopt;
      return WebPages::Player(name, *levels, core.Records().PlayerRecords(name));
    });
  })).peek = peekWith(playerKey);

  KeyOf searchKey = [](const HttpRequest& req) -> std::optional<PageKey> {
    return PageKey{"/search?q=" + Query(req), ""};
  };
  router.Add("GET", "/search", 0, guarded([&core, &pages, searchKey](const HttpRequest& req) {
    std::string q = Query(req);
    if (q.empty()) {
      HttpResponse r = Html(303, std::make_shared<const std::string>(), false);
      r.headers.emplace_back("Location", "/");
      return r;
    }
    if (q.size() > kMaxQuery) throw ApiError(400, "a search takes at most 64 characters");
    return Serve(pages, *searchKey(req), [&core, q] {
      json results = core.Functions().Call("searchLevels", json{{"query", q}}, std::nullopt);
      return std::optional<std::string>(WebPages::Search(q, results));
    });
  })).peek = peekWith(searchKey);

  router.Add("GET", WebPages::kStylePath, 0, [](const HttpRequest&) {
    static const auto kCss = std::make_shared<const std::string>(WebPages::StyleSheet());
    HttpResponse r = HttpResponse::Shared(200, "text/css; charset=utf-8", kCss);
    r.headers = {{"X-Content-Type-Options", "nosniff"},
                 {"Cache-Control", "public, max-age=" + std::to_string(kStyleMaxAgeSeconds)}};
    return r;
  }).waits = false;

  router.SetPageForUnrouted([](const std::string&) { return NotFoundPage(); });
}

}  // namespace umb
