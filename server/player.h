#pragma once
#include <string>

namespace umb {

/// The caller of a request, as its token says.
struct Player {
  std::string uid;         // "g" + servicesId for game-services accounts, "a" + hex for anonymous ones
  std::string servicesId;  // empty for anonymous accounts
  std::string displayName;
};

/// Identity handed out by a sign-in.
struct SignInGrant {
  Player player;
  std::string token;
};

}  // namespace umb
