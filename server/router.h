#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/http_types.h"

namespace umb {

/// Routes by method and path pattern. A pattern is a path whose segments may be "{}" (one segment) or, last,
/// "{*}" (the rest, slashes included); what they match reaches the handler in HttpRequest::params.
/// Add every route before the server starts; routes never change while it runs.
class Router {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  /// An answer that costs no wait (a cached list), or nothing to hand the request to a worker.
  using Peek = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

  struct Route {
    std::string method;
    std::vector<std::string> segments;
    std::size_t maxBody = 0;
    std::size_t maxBodyWithoutToken = 0;  // a smaller bound for requests without an Authorization header; 0: none
    Handler handle;
    Peek peek;
    bool waits = true;  // false: `handle` never waits for the store, so it runs on the network thread
  };

  struct Match {
    const Route* route = nullptr;
    int status = 404;  // 404 or 405 when there is no route
  };

  explicit Router(std::function<void(const std::string&)> log) : _log(std::move(log)) {}

  Route& Add(const std::string& method, const std::string& pattern, std::size_t maxBody, Handler handle);
  /// Finds the route of `path` (decoded) and fills `params`.
  Match Find(const std::string& method, const std::string& path, std::vector<std::string>* params) const;
  /// Runs the route's handler; a refusal, a store failure or any other error becomes its JSON answer.
  HttpResponse Run(const Route& route, const HttpRequest& request) const;
  /// The peek of the route, with the same error answers; nothing when it has none or it passes.
  std::optional<HttpResponse> TryPeek(const Route& route, const HttpRequest& request) const;

  /// The answer to a request no route takes (404, or 405 when the path is known); `page` answers GET requests
  /// outside the API instead, when set.
  HttpResponse Unrouted(const std::string& method, const std::string& path, int status) const;
  void SetPageForUnrouted(std::function<HttpResponse(const std::string& path)> page) { _unroutedPage = std::move(page); }

  /// The largest body any route takes.
  std::size_t MaxBody() const { return _maxBody; }

  /// Percent-decodes a path; false for a bad escape or a decoded control byte (NUL, line breaks).
  static bool DecodePath(const std::string& raw, std::string* decoded);
  static std::map<std::string, std::string> ParseQuery(const std::string& raw);
  static HttpResponse ErrorResponse(int status, const std::string& reason);

 private:
  template <class F>
  HttpResponse Guarded(F&& f) const;

  std::deque<Route> _routes;  // stable addresses: Add hands out references
  std::size_t _maxBody = 0;
  std::function<void(const std::string&)> _log;
  std::function<HttpResponse(const std::string&)> _unroutedPage;
};

}  // namespace umb
