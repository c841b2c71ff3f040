#pragma once
#include <memory>
#include <string>

#include "platform/backend/make_backend.h"

namespace umb {

class UmbServer;

/// Starts the real server core on 127.0.0.1 with a free port, on its own threads, over a SQLite file in `dataDir`.
std::shared_ptr<UmbServer> StartEmbeddedServer(const std::string& dataDir, const BackendOptions& options);

}  // namespace umb
