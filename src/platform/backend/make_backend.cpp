/*
 * Picks a remote server or one started in-process and puts the same HttpBackend over either, so
 * the choice ends here.
 */
#include "platform/backend/make_backend.h"

#include <stdexcept>

#include "platform/backend/embedded_server_host.h"
#include "platform/backend/http_backend.h"
#include "server/umb_server.h"

namespace umb {

std::shared_ptr<Backend> MakeBackend(const std::string& serverUrl, const std::string& dataDir,
                                     const BackendOptions& options) {
  if (!serverUrl.empty()) {
    return std::make_shared<HttpBackend>(
        std::make_shared<ServerConnection>(serverUrl, dataDir, options.workerThreads, options.caCertFile));
  }
  if (dataDir.empty()) throw std::runtime_error("the embedded backend needs a data folder for its store");
  std::shared_ptr<UmbServer> server = StartEmbeddedServer(dataDir, options);
  std::string url = server->Url();
  // The connection takes the server as its keepAlive, so the server outlives this function and
  // lasts until the connection's queued requests are done.
  return std::make_shared<HttpBackend>(
      std::make_shared<ServerConnection>(url, dataDir, options.workerThreads, "", std::shared_ptr<void>(server)));
}

}  // namespace umb
