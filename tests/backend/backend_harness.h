#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/backend/make_backend.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/services/game_services.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb::test {

/// Drains the main-thread queue until the callback has delivered a value (bounded).
template <class T, class Start>
std::optional<T> Await(Start start, std::chrono::seconds limit = std::chrono::seconds(20)) {
  auto box = std::make_shared<std::optional<T>>();
  start([box](T v) { *box = std::move(v); });
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!*box && std::chrono::steady_clock::now() < deadline) {
    if (MainThreadQueue::Instance().Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return *box;
}

/// Drains until `done()` holds (bounded); false on time-out.
bool DrainUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30));

/// One game install: a backend, its game services and its own data folder.
struct TestClient {
  std::shared_ptr<Backend> backend;
  std::shared_ptr<GameServices> services;
  std::string dir;

  bool CreateAccount(const std::string& name, const std::string& password = "password1");
  bool SignIn(const std::string& name, const std::string& password = "password1");
  bool SignInBackend();
  /// Creates the account and signs the backend in, bound to it.
  void Join(const std::string& name);
  std::string Uid() const { return "g" + services->PlayerId(); }

  std::pair<bool, nlohmann::json> Call(const std::string& function, const nlohmann::json& data = nullptr);
  /// Writes `content` to a local file named `name` and uploads it to "levels/<name>"; the size or -1.
  std::int64_t Upload(const std::string& name, const std::string& content);
  bool Download(const std::string& storageName, const std::string& localName);
  std::string ReadLocal(const std::string& localName) const;
  bool SetJson(const std::string& path, const std::string& json);
  std::pair<bool, nlohmann::json> GetJson(const std::string& path);
  /// Uploads a fresh valid level (or `text`) and shares it with a run the verifier double trusts; returns the
  /// level id once it is public (empty on failure).
  std::string ShareNewLevel(const std::string& levelName, std::string* fileName = nullptr, const std::string& text = {});
  /// Waits until the caller's shared level is checked; true when it became public.
  bool WaitPublic(const std::string& levelId);
};

/// A running server (one of the storage modes) and a way to make clients of it.
class ServerHarness {
 public:
  virtual ~ServerHarness() = default;
  /// A new client with its own data folder (or the one given, to come back as the same install).
  virtual TestClient NewClient(const std::string& dir = {}) = 0;
  /// Stops the server and starts it again over the same store; clients made before must be made again.
  virtual void Restart() = 0;
  /// Server settings of the store, for operator actions (remote config) through ServerCore.
  virtual ServerSettings StoreSettings() const = 0;
  /// The store itself, for what a test must change behind the server's back (PostgreSQL too: the settings
  /// carry the opener that knows it).
  std::unique_ptr<SqlDatabase> OpenStore() const {
    ServerSettings s = StoreSettings();
    return s.openStore ? s.openStore(s.dbUrl, 1) : OpenSqlDatabase(s.dbUrl, 1);
  }

  std::string NewDir();

 protected:
  std::string _root;
  int _dirs = 0;
};

/// "sqlite", "postgres" or "embedded"; nullptr with `skipReason` set when the mode cannot run here. Runs are
/// checked by `verifier` (the program's path), by the verifier double when it is empty.
std::unique_ptr<ServerHarness> MakeHarness(const std::string& mode, std::string* skipReason,
                                           const std::string& verifier = {});

/// A fresh data-key file name: 32 hexadecimal digits and a creation time.
std::string NewFileName();
/// A valid stored level document (unique per call).
std::string ValidLevelText();

constexpr int kTestIterations = 1000;

}  // namespace umb::test
