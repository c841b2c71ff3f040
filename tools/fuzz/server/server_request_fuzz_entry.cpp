/*
 * Turns one fuzz input into a request, either assembled from a table of routes or parsed from raw
 * HTTP bytes, and runs it in-process through the server's own router. Both forms end in the same
 * dispatch step, which aborts on a status that counts as a fault. One fixture with the core, the
 * router and a signed-in account is built on the first non-empty input and kept for the later
 * ones, so what an input stores is still there for the next. Before an input is decoded, the
 * account's tokens are checked and renewed if needed.
 */
#include "server_request_fuzz_entry.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "server/api_routes.h"
#include "server/crypto_utils.h"
#include "server/level_validator.h"

namespace umb {
namespace {

namespace http = boost::beast::http;

struct Fixture {
  std::string dir;
  std::unique_ptr<ServerCore> core;
  std::unique_ptr<Router> router;
  std::string token;  // a backend token bound to a game-services account
  std::string servicesToken, uid, playerId, file;

  // The order matters: the routes need the core, the anonymous sign-in needs the account's token,
  // and the level text has to be in storage before shareLevel names it as content.
  Fixture() {
    dir = (std::filesystem::temp_directory_path() / ("umb-fuzz-" + RandomHex(6))).string();
    std::filesystem::create_directories(dir);
    ServerSettings s;
    s.dbUrl = "sqlite:" + dir + "/fuzz.sqlite";
    s.pbkdf2Iterations = 1000;
    s.limits = LimitSettings::Relaxed();
#ifdef UMB_VERIFIER_DOUBLE
    s.verifierPath = UMB_VERIFIER_DOUBLE;
#endif
    core = std::make_unique<ServerCore>(s);
    router = std::make_unique<Router>([](const std::string&) {});
    ApiRoutes::Install(*router, *core);
    SignInGrant account = core->Identity().CreateAccount("fuzzer", "password1");
    servicesToken = account.token;
    token = core->Identity().SignInAnonymously(servicesToken).token;
    uid = account.player.uid;
    playerId = account.player.servicesId;
    file = RandomHex(16) + "1700000000";
    std::string text = EncodeLevelText(R"({"objects":[],"tilemaps":[],"bg":0,"sub_bg":[]})", DefaultLevelKeyText());
    core->Storage().Put(file, text, account.player);
    core->Functions().Call("shareLevel", {{"level_name", "L"}, {"content", file}, {"user_name", "u"}, {"size", text.size()},
                                          {"old_id", ""}, {"uid", uid}, {"frames", 60}, {"recording", "10 down\n"}},
                           account.player);
    core->Verification().RunOne();  // public once the verifier double has seen the run
  }
  // The router goes first because its handlers were installed with a reference to the core, and
  // the core goes before the folder that holds its database. The error code overload keeps a
  // failed removal from throwing out of the destructor.
  ~Fixture() {
    router.reset();
    core.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Built on the first call and destroyed at normal process exit, which is when the temporary folder
// is removed.
Fixture& Shared() {
  static Fixture f;
  return f;
}

// The routes a structured input can pick; the tail of the path comes from the input.
const char* const kRoutes[][2] = {
    {"GET", "/v1/health"},           {"POST", "/v1/services/accounts"}, {"POST", "/v1/services/signin"},
    {"POST", "/v1/auth/anonymous"},  {"POST", "/v1/auth/signout"},      {"POST", "/v1/functions/"},
    {"PUT", "/v1/storage/levels/"},  {"GET", "/v1/storage/levels/"},    {"PUT", "/v1/db/"},
    {"GET", "/v1/db/"},              {"GET", "/v1/config"},             {"POST", "/v1/analytics"},
    {"POST", "/v1/services/leaderboards/"}, {"GET", "/v1/services/leaderboards/"},
    {"POST", "/v1/services/achievements/"}, {"GET", "/v1/services/achievements"},
};

int Route(Fixture& f, HttpRequest& req) {
  Router::Match m = f.router->Find(req.method, req.path, &req.params);
  if (!m.route) return m.status;
  if (req.body.size() > m.route->maxBody) return 413;
  // The peek gets the first try; only when it gives no answer does the full handler run.
  std::optional<HttpResponse> r = f.router->TryPeek(*m.route, req);
  if (!r) r = f.router->Run(*m.route, req);
  // The abort makes libFuzzer report the input as a crash. Statuses below 100 count as faults too,
  // so a response without a real status is caught.
  if (r->status >= 500 || r->status < 100) std::abort();  // every refusal is a 4xx; a 500 is a fault
  return r->status;
}

// For example the bytes 5, 1, then "shareLevel", a line break and "{}" pick entry 5 of the 16
// routes, POST /v1/functions/, with the fixture's token, the path /v1/functions/shareLevel and the
// body "{}".
int Structured(Fixture& f, std::string_view in) {
  if (in.size() < 2) return 0;
  const auto& route = kRoutes[static_cast<unsigned char>(in[0]) % (sizeof kRoutes / sizeof kRoutes[0])];
  // 0 sends no authorization, 1 the fixture's token, 2 a made-up one of 64 characters.
  unsigned char tokenChoice = static_cast<unsigned char>(in[1]) % 3;
  in.remove_prefix(2);
  // Without a line break the whole rest is the path tail and the body stays empty.
  auto nl = in.find('\n');
  std::string tail(in.substr(0, nl));
  HttpRequest req;
  req.method = route[0];
  req.clientAddress = "127.0.0.1";
  // A few names stand for the fixture's own, so that the handlers get past their ownership checks.
  for (auto [mark, value] : {std::pair<const char*, std::string*>{"@uid", &f.uid}, {"@player", &f.playerId}, {"@file", &f.file}})
    for (auto at = tail.find(mark); at != std::string::npos; at = tail.find(mark)) tail.replace(at, std::strlen(mark), *value);
  if (!Router::DecodePath(std::string(route[1]) + tail, &req.path)) return 400;
  if (tokenChoice == 1) req.authorization = "Bearer " + f.token;
  if (tokenChoice == 2) req.authorization = "Bearer " + std::string(64, 'f');
  if (nl != std::string_view::npos) req.body = std::string(in.substr(nl + 1));
  // Only @uid is replaced in the body. Each search starts at the front again, so a value
  // containing its own mark would keep the loop going forever.
  for (auto at = req.body.find("@uid"); at != std::string::npos; at = req.body.find("@uid")) req.body.replace(at, 4, f.uid);
  return Route(f, req);
}

int RawHttp(Fixture& f, std::string_view in) {
  http::request_parser<http::string_body> parser;
  parser.header_limit(8 * 1024);
  parser.body_limit(f.router->MaxBody());
  // Lets one put continue past the header into the body instead of returning after each parsed
  // element.
  parser.eager(true);
  boost::beast::error_code ec;
  std::size_t used = 0;
  while (!ec && used < in.size() && !parser.is_done()) {
    std::size_t n = parser.put(boost::asio::buffer(in.data() + used, in.size() - used), ec);
    // The same bytes would be offered again, so a call that consumes nothing has to end the loop.
    if (n == 0) break;
    used += n;
  }
  if (ec || !parser.is_done()) return 0;
  const auto& msg = parser.get();
  HttpRequest req;
  req.method = std::string(msg.method_string());
  std::string target(msg.target());
  auto q = target.find('?');
  // Only the part before the question mark is decoded as a path; without one, q is npos and substr
  // takes the whole target.
  if (!Router::DecodePath(target.substr(0, q), &req.path)) return 400;
  if (q != std::string::npos) req.query = Router::ParseQuery(target.substr(q + 1));
  req.authorization = std::string(msg[http::field::authorization]);
  // A seed file cannot contain a token created at start-up, so this exact header value stands for
  // it.
  if (req.authorization == "Bearer @token") req.authorization = "Bearer " + f.token;
  req.body = msg.body();
  req.clientAddress = "127.0.0.1";
  return Route(f, req);
}

}  // namespace

int FuzzServerRequest(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Fixture& f = Shared();
  // An input may sign the player out; the next one gets a working token again.
  if (!f.core->Identity().Resolve(f.token)) {
    // The anonymous sign-in takes the services token, so that one is renewed first. Name and
    // password must match those in the fixture's constructor.
    if (!f.core->Identity().Resolve(f.servicesToken)) f.servicesToken = f.core->Identity().SignIn("fuzzer", "password1").token;
    f.token = f.core->Identity().SignInAnonymously(f.servicesToken).token;
  }
  std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
  return (data[0] & 1) ? Structured(f, in) : RawHttp(f, in);
}

}  // namespace umb
