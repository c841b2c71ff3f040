#pragma once
#include <stdexcept>
#include <string>

namespace umb {

/// A refused request: the HTTP status and a short reason that is safe to show to the caller.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, const std::string& reason) : std::runtime_error(reason), _status(status) {}
  int Status() const { return _status; }
  /// The name of the quota or rate limit behind a 429 (empty for other refusals).
  const std::string& Limit() const { return _limit; }
  int RetryAfterSeconds() const { return _retryAfter; }

  /// A 429 that names the limit, so that an operator or a client can tell which one was reached.
  static ApiError TooMany(const std::string& limit, int retryAfterSeconds) {
    ApiError e(429, "limit reached: " + limit);
    e._limit = limit;
    e._retryAfter = retryAfterSeconds;
    return e;
  }

 private:
  int _status;
  std::string _limit;
  int _retryAfter = 0;
};

}  // namespace umb
