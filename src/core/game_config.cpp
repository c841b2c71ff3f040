/*
 * Lets environment variables override the two addresses; an unset or empty one keeps the current
 * value.
 */
#include "core/game_config.h"

#include <cstdlib>

namespace umb {

void GameConfig::LoadSettings() {
  if (const char* v = std::getenv("UMB_STORE_URL"); v && *v) STORE_URL = v;
  if (const char* v = std::getenv("UMB_DATABASE_URL"); v && *v) DATABASE_URL = v;
}

}  // namespace umb
