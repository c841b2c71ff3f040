#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace umb {

/// The backend's signed-in account (anonymous or bound to a game-services player).
struct BackendAccount {
  std::string id;  // the player's id on the server ("g" + game-services id once bound)
  std::string displayName;
  bool operator==(const BackendAccount& o) const { return id == o.id && displayName == o.displayName; }
};

/// The hosted backend as the game sees it: sign-in, callable functions, file storage, JSON database,
/// remote configuration and analytics. Every operation returns at once; its callback runs later on the main
/// thread (through MainThreadQueue). Failures arrive as failure values, never as exceptions; nothing is retried.
class Backend {
 public:
  using DoneCallback = std::function<void(bool success)>;
  using ProgressCallback = std::function<void(float fraction)>;
  using AccountListener = std::function<void(const std::optional<BackendAccount>& account)>;
  /// Set by the caller to stop a transfer early; the transfer then ends as a failure.
  using CancelFlag = std::shared_ptr<std::atomic<bool>>;

  virtual ~Backend() = default;

  /// Signs in anonymously; bound to the game-services player when one is signed in on this connection.
  virtual void SignInAnonymously(std::function<void(bool success, const std::string& error)> done) = 0;
  virtual void SignOut() = 0;
  /// The account kept from the last sign-in (also from an earlier run), or none.
  virtual std::optional<BackendAccount> CurrentAccount() const = 0;
  /// Called on the main thread whenever the signed-in account changes; returns an id for removal.
  virtual int AddAccountListener(AccountListener listener) = 0;
  virtual void RemoveAccountListener(int id) = 0;

  /// Calls a server function by name; `data` null means the function is called without data. On failure the
  /// result is null, or {"error": reason, "status": code} when the server refused the call.
  virtual void CallFunction(const std::string& name, const nlohmann::json& data,
                            std::function<void(bool success, const nlohmann::json& result)> done) = 0;

  /// Stores a local file at `storagePath` ("levels/<name>"); done gets the stored size or -1.
  virtual void UploadFile(const std::string& storagePath, const std::string& localPath, ProgressCallback progress,
                          std::function<void(std::int64_t size)> done, CancelFlag cancel = nullptr) = 0;
  /// Fetches `storagePath` into `localPath`, replacing it only when the whole file arrived.
  virtual void DownloadFile(const std::string& storagePath, const std::string& localPath, ProgressCallback progress,
                            DoneCallback done, CancelFlag cancel = nullptr) = 0;

  /// Writes raw JSON text at a database path, replacing the record.
  virtual void SetRawJson(const std::string& path, const std::string& json, DoneCallback done) = 0;
  /// Reads the record at a path: (true, value), (true, null) when the path holds nothing, (false, null) on failure.
  virtual void GetValue(const std::string& path, std::function<void(bool success, const nlohmann::json& value)> done) = 0;

  virtual void SetConfigDefaults(const std::map<std::string, std::string>& defaults) = 0;
  /// Always asks the server (cache expiry zero); fetched values wait for ActivateConfig.
  virtual void FetchConfig(DoneCallback done) = 0;
  /// Makes the last fetched values active (kept for later runs); done(false) when nothing was fetched.
  virtual void ActivateConfig(DoneCallback done) = 0;
  /// Active value, else the default, else empty / 0.
  virtual std::string GetConfigString(const std::string& key) const = 0;
  virtual std::int64_t GetConfigInt(const std::string& key) const = 0;

  /// Queues an analytics event; queued events go out in batches. Events that cannot be sent are dropped.
  virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object()) = 0;
  virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
  virtual void FlushAnalytics(DoneCallback done) = 0;

  /// Network reachability: true when the server answers.
  virtual void CheckReachable(DoneCallback done) = 0;
};

}  // namespace umb
