/*
 * Declares a backend that reaches the server through a shared ServerConnection, which holds the
 * tokens and the request threads. State that callbacks need lives in a separately owned Shared
 * block, so posted work can hold that block instead of the backend itself. Analytics has its own
 * TaskWorker beside the connection's threads.
 */
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/server_connection.h"

namespace umb {

/// The backend over HTTP(S) to umbrafen-server (a remote one, or the embedded one on loopback).
class HttpBackend : public Backend {
 public:
  explicit HttpBackend(std::shared_ptr<ServerConnection> connection);
  ~HttpBackend() override;

  // Gives shared ownership: whoever keeps this pointer also keeps the request threads, and any
  // in-process server the connection holds, alive after the backend is gone.
  std::shared_ptr<ServerConnection> Connection() const { return _conn; }

  void SignInAnonymously(std::function<void(bool, const std::string&)> done) override;
  void SignOut() override;
  std::optional<BackendAccount> CurrentAccount() const override;
  int AddAccountListener(AccountListener listener) override;
  void RemoveAccountListener(int id) override;

  void CallFunction(const std::string& name, const nlohmann::json& data,
                    std::function<void(bool, const nlohmann::json&)> done) override;

  void UploadFile(const std::string& storagePath, const std::string& localPath, ProgressCallback progress,
                  std::function<void(std::int64_t)> done, CancelFlag cancel = nullptr) override;
  void DownloadFile(const std::string& storagePath, const std::string& localPath, ProgressCallback progress,
                    DoneCallback done, CancelFlag cancel = nullptr) override;

  void SetRawJson(const std::string& path, const std::string& json, DoneCallback done) override;
  void GetValue(const std::string& path, std::function<void(bool, const nlohmann::json&)> done) override;

  void SetConfigDefaults(const std::map<std::string, std::string>& defaults) override;
  void FetchConfig(DoneCallback done) override;
  void ActivateConfig(DoneCallback done) override;
  std::string GetConfigString(const std::string& key) const override;
  std::int64_t GetConfigInt(const std::string& key) const override;

  void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override;
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
  void FlushAnalytics(DoneCallback done) override;

  void CheckReachable(DoneCallback done) override;

  static constexpr std::size_t kAnalyticsBatch = 20;

 private:
  /// State that posted main-thread work may touch after this object is gone.
  struct Shared {
    std::map<int, AccountListener> listeners;  // main thread only
    int nextListener = 1;
    // Starts empty, which is also how NotifyAccount's parameter expresses no account, so emptiness
    // alone does not show whether listeners were ever told.
    std::optional<BackendAccount> lastNotified;  // main thread only
    std::mutex configMutex;
    std::map<std::string, std::string> defaults, fetched, active;
    bool hasFetched = false;
    std::mutex analyticsMutex;
    std::vector<nlohmann::json> pendingEvents;
  };
  void NotifyAccount(std::optional<BackendAccount> account);
  void SendAnalytics(DoneCallback done);
  void SaveActiveConfig();

  // Members are destroyed in reverse order, so _analyticsSender goes first: its destructor runs
  // the batches still queued and joins while _conn and _shared exist. Keep both declared above it.
  std::shared_ptr<ServerConnection> _conn;
  // Reached through a pointer, the block stays writable in const methods, so GetConfigString can
  // lock configMutex without it being mutable.
  std::shared_ptr<Shared> _shared;
  // Batches go out one after another, so a flush answers only after every earlier batch has been sent.
  std::unique_ptr<TaskWorker> _analyticsSender;
};

}  // namespace umb
