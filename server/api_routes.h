#pragma once
#include "server/router.h"
#include "server/server_core.h"

namespace umb {

/// The server's HTTP API: every route of docs/server.md, with its body bound and its rate limits.
/// A new route is one more Add here (or in a function of its own called from Install); a new callable
/// function needs no route: LevelFunctions::Call takes it by name.
class ApiRoutes {
 public:
  static void Install(Router& router, ServerCore& core);
};

}  // namespace umb
