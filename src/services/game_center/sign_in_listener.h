#pragma once
#include <string>

namespace umb {

/// Told the game's user id ("g" + platform id) after every successful sign-in, so the online sign-in manager
/// can refresh its own.
class SignInListener {
 public:
  virtual ~SignInListener() = default;
  virtual void OnUserIdRefreshed(const std::string& userId) = 0;
};

}  // namespace umb
