#pragma once
#include <stdexcept>
#include <string>

namespace umb {

/// A refused request: the HTTP status and a short reason that is safe to show to the caller.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, const std::string& reason) : std::runtime_error(reason), _status(status) {}
  int Status() const { return _status; }

 private:
  int _status;
};

}  // namespace umb
