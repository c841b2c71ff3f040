/*
 * Matches requests to registered routes and turns exceptions from their handlers into JSON error
 * responses. Patterns and paths are split by the same function and compared segment by segment.
 * Find yields a route with its parameters, or a status that Unrouted can answer with; Run and
 * TryPeek both call route code through Guarded.
 */
#include "server/router.h"

#include "server/api_error.h"
#include "server/sql_database.h"

namespace umb {
namespace {

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> out;
  // One leading slash is dropped, but a trailing one counts: "/a/" gives "a" and "", so it does
  // not match the pattern "/a".
  std::size_t pos = path.empty() || path[0] != '/' ? 0 : 1;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    out.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Decode(const std::string& raw, bool plusIsSpace, std::string* out) {
  out->clear();
  out->reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '%') {
      // Two characters must follow the percent sign; "%4" at the end is refused.
      if (i + 2 >= raw.size()) return false;
      int hi = HexValue(raw[i + 1]), lo = HexValue(raw[i + 2]);
      if (hi < 0 || lo < 0) return false;
      // The decoded byte still passes the control check below, so "%0A" is refused like a raw
      // newline.
      c = static_cast<unsigned char>(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      // Reached only by a literal plus; "%2B" was decoded above and stays a plus.
      c = ' ';
    }
    // Paths reach the log and the store: no control bytes in them.
    if (c < 0x20 || c == 0x7F) return false;
    out->push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

Router::Route& Router::Add(const std::string& method, const std::string& pattern, std::size_t maxBody, Handler handle) {
  Route r;
  r.method = method;
  r.segments = Split(pattern);
  r.maxBody = maxBody;
  r.handle = std::move(handle);
  _maxBody = std::max(_maxBody, maxBody);
  _routes.push_back(std::move(r));
  return _routes.back();
}

Router::Match Router::Find(const std::string& method, const std::string& path, std::vector<std::string>* params) const {
  std::vector<std::string> parts = Split(path);
  Match m;
  // Routes are tried in the order they were added and the first full match wins, so specific
  // patterns belong before general ones.
  for (const Route& r : _routes) {
    std::vector<std::string> found;
    bool ok = true;
    std::size_t i = 0;
    for (; i < r.segments.size() && ok; ++i) {
      const std::string& seg = r.segments[i];
      // Takes the rest of the path as one parameter: "/files/{*}" on "/files/a/b" yields "a/b".
      // Moving i to the end satisfies the length test below, and pattern segments after it are not
      // looked at.
      if (seg == "{*}") {
        std::string rest;
        for (std::size_t j = i; j < parts.size(); ++j) rest += (j > i ? "/" : "") + parts[j];
        ok = i < parts.size() && !rest.empty();
        found.push_back(rest);
        i = parts.size();
        break;
      }
      if (i >= parts.size()) ok = false;
      else if (seg == "{}") {
        ok = !parts[i].empty();
        found.push_back(parts[i]);
      } else {
        ok = seg == parts[i];
      }
    }
    // Parts left over mean the path is longer than the pattern.
    if (!ok || i != parts.size()) continue;
    if (r.method != method) {
      // The path fits but the method does not; the search goes on, as a later route may accept
      // both.
      m.status = 405;
      continue;
    }
    *params = std::move(found);
    m.route = &r;
    return m;
  }
  return m;
}

HttpResponse Router::ErrorResponse(int status, const std::string& reason) {
  return HttpResponse::Json(status, {{"error", reason}});
}

template <class F>
HttpResponse Router::Guarded(F&& f) const {
  // Only an ApiError's own text reaches the client. Other failures are logged in detail and
  // answered with fixed wording.
  try {
    return f();
  } catch (const ApiError& e) {
    nlohmann::json body = {{"error", e.what()}};
    if (!e.Limit().empty()) body["limit"] = e.Limit();
    HttpResponse r = HttpResponse::Json(e.Status(), body);
    r.retryAfterSeconds = e.RetryAfterSeconds();
    return r;
  } catch (const SqlError& e) {
    if (_log) _log(std::string("store error: ") + e.what());
    return ErrorResponse(500, "storage error");
  } catch (const std::exception& e) {
    if (_log) _log(std::string("internal error: ") + e.what());
    return ErrorResponse(500, "internal error");
  }
}

HttpResponse Router::Run(const Route& route, const HttpRequest& request) const {
  return Guarded([&] { return route.handle(request); });
}

std::optional<HttpResponse> Router::TryPeek(const Route& route, const HttpRequest& request) const {
  if (!route.peek) return std::nullopt;
  std::optional<HttpResponse> out;
  // The lambda's empty response has no body, so a body afterwards means Guarded caught an
  // exception.
  HttpResponse r = Guarded([&] {
    out = route.peek(request);
    return HttpResponse{};
  });
  if (out) return out;
  if (r.body) return r;  // the peek refused the request
  return std::nullopt;
}

HttpResponse Router::Unrouted(const std::string& method, const std::string& path, int status) const {
  // Paths under /v1/ keep JSON errors even for a GET.
  if (_unroutedPage && status == 404 && method == "GET" && path.rfind("/v1/", 0) != 0) return _unroutedPage(path);
  return ErrorResponse(status, status == 405 ? "method not allowed" : "not found");
}

// A plus in a path stays a plus; only queries read it as a space.
bool Router::DecodePath(const std::string& raw, std::string* decoded) { return Decode(raw, false, decoded); }

std::map<std::string, std::string> Router::ParseQuery(const std::string& raw) {
  std::map<std::string, std::string> out;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    std::size_t amp = raw.find('&', pos);
    if (amp == std::string::npos) amp = raw.size();
    std::string item = raw.substr(pos, amp - pos);
    std::size_t eq = item.find('=');
    std::string key, value;
    // An item that fails to decode is skipped and the rest still count. "flag" without "=" gets an
    // empty value, and "a=1&a=2" keeps 1 because emplace does not overwrite.
    if (Decode(item.substr(0, eq), true, &key) &&
        Decode(eq == std::string::npos ? "" : item.substr(eq + 1), true, &value) && !key.empty())
      out.emplace(key, value);
    pos = amp + 1;
  }
  return out;
}

}  // namespace umb
