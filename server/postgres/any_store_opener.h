#pragma once
#include <memory>
#include <string>

#include "server/sql_database.h"

namespace umb {

/// The StoreOpener of umbrafen-server: "sqlite:PATH" or "postgresql://..." (also "postgres://...").
std::unique_ptr<SqlDatabase> OpenAnyStore(const std::string& url, int connections);

}  // namespace umb
