#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace umb {

/// One request as the routes see it: the path percent-decoded, the body complete, the caller's address.
struct HttpRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::string authorization;
  std::string contentType;
  std::string body;
  std::string clientAddress;
  /// What the route pattern's "{}" and "{*}" parts matched, in order.
  std::vector<std::string> params;

  /// The token of an "Authorization: Bearer ..." header; empty without one.
  std::string BearerToken() const;
};

/// One answer. The body is shared so that a cached answer goes out without a copy.
struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::shared_ptr<const std::string> body;
  int retryAfterSeconds = 0;  // sent as Retry-After when positive
  std::vector<std::pair<std::string, std::string>> headers;  // further header fields, sent as they are

  static HttpResponse Json(int status, const nlohmann::json& value);
  static HttpResponse Bytes(int status, std::string contentType, std::string body);
  static HttpResponse Shared(int status, std::string contentType, std::shared_ptr<const std::string> body);
  std::size_t BodySize() const { return body ? body->size() : 0; }
};

}  // namespace umb
