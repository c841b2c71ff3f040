/*
 * Maps HTTP methods and paths to calls on the server core and turns the results into JSON or raw
 * byte responses. Install runs once per router and registers handlers that share a few small
 * lambdas for finding the player behind a token. A handler typically identifies the caller, reads
 * its input, takes from the rate limiter and then calls the core; a refusal leaves as an ApiError
 * carrying the HTTP status. Two routes also have a peek, which may answer from a cache before the
 * handler is needed. The handlers keep references to the core, its limiter and its settings, so
 * the core must outlive the router.
 */
#include "server/api_routes.h"

#include <algorithm>
#include <limits>

#include "server/api_error.h"
#include "server/json_guard.h"
#include "server/web_routes.h"

namespace umb {
namespace {

using nlohmann::json;

constexpr std::size_t kSmallBody = 4 * 1024;  // accounts, sign-in and the like: a name and a password
constexpr std::size_t kInlineBody = 16 * 1024;  // 200 level ids need about 5 kB

HttpResponse Ok(const json& body) { return HttpResponse::Json(200, body); }

// A missing member reads as empty; any other type than text is the caller's mistake.
std::string TextMember(const json& body, const char* key) {
  if (!body.is_object()) throw ApiError(400, "body must be a JSON object");
  auto it = body.find(key);
  // An explicit null counts as missing too, so the store behind the route sees an empty string and
  // not a type error.
  if (it == body.end() || it->is_null()) return {};
  if (!it->is_string()) throw ApiError(400, std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

// Whole numbers of 64 bits, no more: a larger one must not wrap around to a negative.
std::int64_t Int64Member(const json& body, const char* key) {
  auto it = body.is_object() ? body.find(key) : body.end();
  // Fractions such as 12.5 are refused here, and so are integers beyond 64 bits, which the JSON
  // library parses as floating point.
  if (!body.is_object() || it == body.end() || !it->is_number_integer())
    throw ApiError(400, std::string("\"") + key + "\" must be an integer");
  // The library keeps non-negative integers as unsigned, so 9223372036854775808 passes the integer
  // check above and would turn negative in the conversion below.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    throw ApiError(400, std::string("\"") + key + "\" is out of range");
  return it->get<std::int64_t>();
}

json GrantJson(const SignInGrant& g) {
  return json{{"token", g.token}, {"uid", g.player.uid}, {"player_id", g.player.servicesId}, {"name", g.player.displayName}};
}

// Reads the first placeholder of the path, for leaderboards and achievements alike, and refuses a
// malformed id before it reaches the store.
std::string BoardId(const HttpRequest& req) {
  const std::string& id = req.params.at(0);
  if (!GameServicesStore::IsValidId(id)) throw ApiError(400, "invalid id");
  return id;
}

}  // namespace

void ApiRoutes::Install(Router& router, ServerCore& core) {
  const ServerSettings& settings = core.Settings();
  const LimitSettings& limits = settings.limits;
  RateLimiter& limiter = core.Limiter();
  // A route's own bound can only lower the configured maximum: a 16 kB route under a 4 kB maximum
  // gets 4 kB.
  auto bound = [&settings](std::size_t n) { return std::min(n, settings.maxBodyBytes); };
  auto player = [&core](const HttpRequest& req) { return core.Identity().Resolve(req.BearerToken()); };
  // Handlers capture this lambda and the next by value, because these locals are gone once Install
  // returns. The dereference is valid only after the check for an empty result.
  auto requirePlayer = [player](const HttpRequest& req) {
    auto p = player(req);
    if (!p) throw ApiError(401, "missing or invalid token");
    return *p;
  };
  // Builds on requirePlayer, so a bad token gives 401 and a valid one without a services id gives
  // 403.
  auto requireServicesPlayer = [requirePlayer](const HttpRequest& req) {
    Player p = requirePlayer(req);
    if (p.servicesId.empty()) throw ApiError(403, "a game-services account is required");
    return p;
  };

  router.Add("GET", "/v1/health", 0, [](const HttpRequest&) { return Ok({{"ok", true}}); }).waits = false;

  router.Add("POST", "/v1/services/accounts", bound(kSmallBody), [&core, &limiter, &limits](const HttpRequest& req) {
    json body = JsonGuard::ParseBody(req.body);
    std::string name = TextMember(body, "name"), password = TextMember(body, "password");
    // Comes after the member checks, so a body of the wrong shape uses up no allowance, and before
    // CreateAccount, so a refused address creates nothing. The return value is unused: a refusal
    // has to arrive as an exception.
    limiter.Take("accounts_per_address", limits.accountsPerAddress, req.clientAddress);
    return Ok(GrantJson(core.Identity().CreateAccount(name, password)));
  });
  router.Add("POST", "/v1/services/signin", bound(kSmallBody), [&core, &limiter, &limits](const HttpRequest& req) {
    json body = JsonGuard::ParseBody(req.body);
    std::string name = TextMember(body, "name"), password = TextMember(body, "password");
    // Taken before the password is checked, so failed attempts count as well as successful ones.
    limiter.Take("signin_per_address", limits.signInPerAddress, req.clientAddress);
    return Ok(GrantJson(core.Identity().SignIn(name, password)));
  });
  router.Add("POST", "/v1/auth/anonymous", bound(kSmallBody), [&core, &limiter, &limits](const HttpRequest& req) {
    std::string token = req.BearerToken();
    // Only a new anonymous account is limited: binding to a services account makes none.
    if (token.empty()) limiter.Take("anonymous_per_address", limits.anonymousPerAddress, req.clientAddress);
    return Ok(GrantJson(core.Identity().SignInAnonymously(token)));
  });
  router.Add("POST", "/v1/auth/signout", bound(kSmallBody), [&core](const HttpRequest& req) {
    core.Identity().SignOut(req.BearerToken());
    return Ok({{"ok", true}});
  });

  // Callable functions. The lists answer from the cache on the network thread when it holds them.
  auto& functions = router.Add("POST", "/v1/functions/{}", settings.maxBodyBytes,
                               [&core, &limiter, &limits, player](const HttpRequest& req) {
    const std::string& name = req.params.at(0);
    json body = JsonGuard::ParseBody(req.body);
    // A call without "data" passes null on, and the function itself decides whether that will do.
    json data = body.is_object() && body.contains("data") ? body["data"] : json();
    // A cached answer returns before the token is resolved or a limit is touched.
    if (auto answer = core.Functions().CachedAnswer(name, data)) return HttpResponse::Shared(200, "application/json", *answer);
    auto caller = player(req);
    if (caller && (name == "rateLevel" || name == "rateDiff")) {
      // Both vote functions draw on the same two counters, so a rateLevel and a rateDiff together
      // use two votes. The address is charged before the account.
      limiter.Take("votes_per_address", limits.votesPerAddress, req.clientAddress);
      limiter.Take("votes_per_account", limits.votesPerAccount, caller->uid);
    } else if (caller && name == "shareLevel") {
      limiter.Take("uploads_per_address", limits.uploadsPerAddress, req.clientAddress);
      limiter.Take("uploads_per_account", limits.uploadsPerAccount, caller->uid);
    }
    return Ok({{"result", core.Functions().Call(name, data, caller)}});
  });
  // Returning nullopt hands the request to the handler above, which parses the body again and
  // computes the answer.
  functions.peek = [&core](const HttpRequest& req) -> std::optional<HttpResponse> {
    const std::string& name = req.params.at(0);
    // A large body is parsed on a worker, where it holds only its own address's line, not a network thread.
    if (!LevelFunctions::IsCachedFunction(name) || req.body.size() > kInlineBody) return std::nullopt;
    json body = JsonGuard::ParseBody(req.body);
    json data = body.is_object() && body.contains("data") ? body["data"] : json();
    if (auto answer = core.Functions().PeekAnswer(name, data)) return HttpResponse::Shared(200, "application/json", answer);
    return std::nullopt;
  };

  router.Add("PUT", "/v1/storage/levels/{}", bound(settings.maxLevelFileBytes),
             [&core, &limiter, &limits, requirePlayer](const HttpRequest& req) {
               Player p = requirePlayer(req);
               // The token is checked first, so requests without a valid one do not use up the
               // address's upload allowance.
               limiter.Take("uploads_per_address", limits.uploadsPerAddress, req.clientAddress);
               limiter.Take("uploads_per_account", limits.uploadsPerAccount, p.uid);
               return Ok({{"size", core.Storage().Put(req.params.at(0), req.body, p)}});
             });
  auto& download = router.Add("GET", "/v1/storage/levels/{}", 0, [&core](const HttpRequest& req) {
    auto content = core.Storage().Content(req.params.at(0));
    if (!content) throw ApiError(404, "no such file");
    return HttpResponse::Shared(200, "application/octet-stream", std::move(content));
  });
  download.peek = [&core](const HttpRequest& req) -> std::optional<HttpResponse> {
    // Looks in the cache only. A miss is not a 404, since the handler's Content call may still
    // find the file.
    if (auto content = core.Storage().Cached(req.params.at(0)))
      return HttpResponse::Shared(200, "application/octet-stream", std::move(content));
    return std::nullopt;
  };

  // The own-level record may take the whole cloud copy; the database's rules bound each path more closely.
  router.Add("PUT", "/v1/db/{*}", bound(std::max(settings.maxRecordBytes, settings.maxCloudCopyBytes)),
             [&core, requirePlayer](const HttpRequest& req) {
    // The bound above is the larger of the record and cloud copy limits, still capped by the body
    // maximum. The body goes to Set unparsed, along with the player whose access is to be judged.
    Player p = requirePlayer(req);
    core.Database().Set(req.params.at(0), req.body, p);
    return Ok({{"ok", true}});
  });
  router.Add("GET", "/v1/db/{*}", 0, [&core, requirePlayer](const HttpRequest& req) {
    Player p = requirePlayer(req);
    auto value = core.Database().Get(req.params.at(0), p);
    if (!value) throw ApiError(404, "no record");
    // The stored value is already JSON text and is sent as it is, without parsing it again.
    return HttpResponse::Bytes(200, "application/json", std::move(*value));
  });

  router.Add("GET", "/v1/config", 0, [&core](const HttpRequest&) {
    // Starting from an object makes an empty configuration answer {} and not null.
    json out = json::object();
    for (const auto& [k, v] : core.Config().All()) out[k] = v;
    return Ok(out);
  });

  auto& analytics = router.Add("POST", "/v1/analytics", settings.maxBodyBytes,
                               [&core, &limiter, &limits, player](const HttpRequest& req) {
    auto p = player(req);
    if (!p) {
      // Without a valid token: a small body and a small rate per address.
      if (req.body.size() > limits.analyticsAnonymousMaxBody) throw ApiError(413, "batch too large without a token");
      limiter.Take("analytics_anonymous_per_address", limits.analyticsAnonymousPerAddress, req.clientAddress);
    } else {
      limiter.Take("analytics_per_account", limits.analyticsPerAccount, p->uid);
    }
    // Without a player the uid is empty, which StoreBatch books on the shared anonymous count.
    return Ok({{"stored", core.Analytics().StoreBatch(JsonGuard::ParseBody(req.body), p ? p->uid : "")}});
  });
  // The handler compares the size again after resolving the token, which covers a token that was
  // sent but belongs to no player.
  analytics.maxBodyWithoutToken = limits.analyticsAnonymousMaxBody;

  router.Add("POST", "/v1/services/leaderboards/{}/scores", bound(kSmallBody), [&core, requireServicesPlayer](const HttpRequest& req) {
    Player p = requireServicesPlayer(req);
    std::string board = BoardId(req);
    std::int64_t value = Int64Member(JsonGuard::ParseBody(req.body), "value");
    return Ok({{"best", core.GameServices().SubmitScore(board, value, p)}});
  });
  router.Add("GET", "/v1/services/leaderboards/{}/top", 0, [&core](const HttpRequest& req) {
    int count = 10;
    if (auto it = req.query.find("count"); it != req.query.end()) count = std::atoi(it->second.c_str());
    // Text that is not a number reads as 0 and becomes 1, while 500 becomes 100; without the
    // parameter the count is 10.
    return Ok(core.GameServices().Top(BoardId(req), std::clamp(count, 1, 100)));
  });
  router.Add("GET", "/v1/services/leaderboards/{}/me", 0, [&core, requireServicesPlayer](const HttpRequest& req) {
    Player p = requireServicesPlayer(req);
    return Ok(core.GameServices().OwnRank(BoardId(req), p));
  });
  router.Add("POST", "/v1/services/achievements/{}", bound(kSmallBody), [&core, requireServicesPlayer](const HttpRequest& req) {
    Player p = requireServicesPlayer(req);
    std::string id = BoardId(req);
    json body = JsonGuard::ParseBody(req.body);
    // "percent" wins when both members are present and may be a fraction. If it is not a number,
    // the request can still succeed through "steps", which must be whole.
    if (body.is_object() && body.contains("percent") && body["percent"].is_number())
      return Ok({{"ok", core.GameServices().ReportPercent(id, body["percent"].get<double>(), p)}});
    if (body.is_object() && body.contains("steps") && body["steps"].is_number_integer())
      return Ok(core.GameServices().Increment(id, Int64Member(body, "steps"), p));
    throw ApiError(400, "expected \"percent\" or \"steps\"");
  });
  router.Add("GET", "/v1/services/achievements", 0, [&core, requireServicesPlayer](const HttpRequest& req) {
    return Ok(core.GameServices().Achievements(requireServicesPlayer(req)));
  });

  WebRoutes::Install(router, core);
}

}  // namespace umb
