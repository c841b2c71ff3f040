#pragma once
#include "server/router.h"
#include "server/server_core.h"

namespace umb {

/// The web pages of shared levels: `/` (NEW, TOP and the search box), `/level/ID`, `/player/NAME`,
/// `/search?q=`, the style sheet and a 404 page for every other GET outside the API. Pages are answered from
/// the level cache's pages on the network thread when held there, and every page request counts against
/// `pages_per_address`.
class WebRoutes {
 public:
  static void Install(Router& router, ServerCore& core);

  static constexpr int kStyleMaxAgeSeconds = 3600;
};

}  // namespace umb
