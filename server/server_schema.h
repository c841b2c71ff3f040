#pragma once
#include "server/sql_database.h"

namespace umb {

/// Creates the server's tables when they are missing; safe to run from several server processes at once.
void EnsureServerSchema(SqlDatabase& db);

}  // namespace umb
