/*
 * Builds answers and takes the token from a request; Json serialises and passes on to Bytes, which
 * wraps the text and passes it to Shared.
 */
#include "server/http_types.h"

namespace umb {

std::string HttpRequest::BearerToken() const {
  // The match is case-sensitive: "Bearer abc" gives "abc", "bearer abc" gives an empty string.
  const std::string prefix = "Bearer ";
  return authorization.rfind(prefix, 0) == 0 ? authorization.substr(prefix.size()) : std::string();
}

HttpResponse HttpResponse::Json(int status, const nlohmann::json& value) {
  return Bytes(status, "application/json", value.dump());
}

HttpResponse HttpResponse::Bytes(int status, std::string contentType, std::string body) {
  return Shared(status, std::move(contentType), std::make_shared<const std::string>(std::move(body)));
}

HttpResponse HttpResponse::Shared(int status, std::string contentType, std::shared_ptr<const std::string> body) {
  HttpResponse r;
  r.status = status;
  r.contentType = std::move(contentType);
  r.body = std::move(body);
  return r;
}

}  // namespace umb
