/*
 * Runs the game's backend calls as HTTP requests to a server through a shared ServerConnection. A
 * call captures what it needs, does its blocking work in a task given to the connection (analytics
 * has its own sender), and hands the outcome to the main thread through Post. Tokens live in the
 * connection's identity, which sign-in fills and the other requests read when they run. Listeners,
 * configuration and pending events sit in a Shared block held by shared_ptr, so tasks that capture
 * it do not depend on the backend object's lifetime.
 */
#include "platform/backend/http_backend.h"

#include <httplib.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/main_thread_queue.h"

namespace umb {
namespace {

using nlohmann::json;

// Despite the name this also caps downloads. Exactly 16,777,216 bytes still passes; one more
// fails.
constexpr std::size_t kMaxUploadBytes = 16 * 1024 * 1024;
constexpr std::size_t kChunk = 16 * 1024;
constexpr const char* kConfigFile = "remote_config.json";

// Callbacks are delivered through here even when a call is refused at once, so a caller never sees
// its callback run before the call returns.
void Post(std::function<void()> work) { MainThreadQueue::Instance().Post(std::move(work)); }

// Slashes stay, so a path keeps its segments; a space becomes %20. The loop variable is unsigned
// because a negative char would break both isalnum and the hex index: byte 0xC3 gives hex[12] and
// hex[3], "%C3".
std::string PercentEncodePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Accepts 1 to 64 letters and nothing else, which is why CallFunction can append the name to the
// URL without escaping it.
bool IsFunctionName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (!std::isalpha(c)) return false;
  return true;
}

// Storage paths are "levels/<name>"; the server checks the name itself.
bool StorageName(const std::string& storagePath, std::string* name) {
  const std::string prefix = "levels/";
  // "levels/abc" yields "abc", while "levels/" alone is refused. For "levels/a/b" the output is
  // already written when the slash check returns false, so use it only on true.
  if (storagePath.rfind(prefix, 0) != 0 || storagePath.size() == prefix.size()) return false;
  *name = storagePath.substr(prefix.size());
  return name->find('/') == std::string::npos;
}

// Progress goes to the main thread at most once per percent, and always at the end.
class ProgressPoster {
 public:
  explicit ProgressPoster(Backend::ProgressCallback cb) : _cb(std::move(cb)) {}
  void Report(std::uint64_t done, std::uint64_t total) {
    if (!_cb || total == 0) return;
    float f = static_cast<float>(done) / static_cast<float>(total);
    // The start value of -1 lets a first report of 0 through. After 0.50 was posted, 0.505 is
    // dropped and 0.52 goes out; done == total passes whatever the step.
    if (f < _last + 0.01f && done != total) return;
    _last = f;
    Post([cb = _cb, f] { cb(f); });
  }

 private:
  Backend::ProgressCallback _cb;
  float _last = -1;
};

// An empty file gives an empty string; nullopt means it could not be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace

HttpBackend::HttpBackend(std::shared_ptr<ServerConnection> connection)
    : _conn(std::move(connection)), _shared(std::make_shared<Shared>()), _analyticsSender(std::make_unique<TaskWorker>(1)) {
  if (!_conn->DataDir().empty()) {
    if (auto text = ReadWholeFile(_conn->DataDir() + "/" + kConfigFile)) {
      // With exceptions switched off, bad JSON parses to a discarded value that is not an object,
      // so a damaged file just leaves the active set empty and lookups use the defaults.
      auto j = json::parse(*text, nullptr, false);
      if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
          if (it.value().is_string()) _shared->active[it.key()] = it.value().get<std::string>();
    }
  }
  // Starting from the stored account means that signing in again as the same player does not
  // notify listeners.
  auto id = _conn->Identity();
  if (!id.backendToken.empty()) _shared->lastNotified = BackendAccount{id.backendUid, id.backendName};
}

HttpBackend::~HttpBackend() {
  // Queued events still go out: the sender finishes its queue before it is joined.
  SendAnalytics(nullptr);
  // Done here rather than left to member destruction, because the queued tasks hold a raw pointer
  // to the connection and need _conn alive until the sender has finished.
  _analyticsSender.reset();
}

// ---- sign-in ----

void HttpBackend::SignInAnonymously(std::function<void(bool, const std::string&)> done) {
  ServerConnection* conn = _conn.get();
  auto shared = _shared;
  conn->Run([conn, shared, done] {
    // Sent with the game-services token, not the backend token, so the server can bind the account
    // to that player.
    HttpReply reply = conn->Send("POST", "/v1/auth/anonymous", "{}", conn->Identity().servicesToken);
    json body = json::parse(reply.body, nullptr, false);
    if (!reply.Ok() || !body.is_object() || !body.value("token", json()).is_string()) {
      // Status 0 stands for no answer. A server error is dumped as JSON, so a string reason keeps
      // its quotes.
      std::string error = reply.status == 0 ? "server not reachable"
                          : body.is_object() && body.contains("error") ? body["error"].dump()
                                                                        : "status " + std::to_string(reply.status);
      Post([done, error] {
        if (done) done(false, error);
      });
      return;
    }
    BackendAccount account{body.value("uid", ""), body.value("name", "")};
    // Stored before the callbacks are posted, so CurrentAccount already returns this account when
    // listeners and then done run.
    conn->UpdateIdentity([&](ConnectionIdentity& id) {
      id.backendToken = body["token"].get<std::string>();
      id.backendUid = account.id;
      id.backendName = account.displayName;
    });
    Post([shared, account, done] {
      if (shared->lastNotified != account) {
        shared->lastNotified = account;
        // Iterates over a copy, so a listener may add or remove listeners while being called. One
        // removed during the round is still called in it.
        for (auto& [lid, l] : std::map<int, AccountListener>(shared->listeners)) l(account);
      }
      if (done) done(true, "");
    });
  });
}

void HttpBackend::SignOut() {
  ServerConnection* conn = _conn.get();
  // Read before the identity is cleared, since the server needs the old token to end the session.
  // Locally the player is signed out at once, whatever the server answers.
  std::string token = conn->Identity().backendToken;
  conn->UpdateIdentity([](ConnectionIdentity& id) {
    id.backendToken.clear();
    id.backendUid.clear();
    id.backendName.clear();
  });
  if (!token.empty()) conn->Run([conn, token] { conn->Send("POST", "/v1/auth/signout", "{}", token); });
  NotifyAccount(std::nullopt);
}

void HttpBackend::NotifyAccount(std::optional<BackendAccount> account) {
  auto shared = _shared;
  Post([shared, account] {
    // Compared on the main thread when the work runs, not when it is posted, so two sign-outs in a
    // row notify once.
    if (shared->lastNotified == account) return;
    shared->lastNotified = account;
    for (auto& [id, l] : std::map<int, AccountListener>(shared->listeners)) l(account);
  });
}

std::optional<BackendAccount> HttpBackend::CurrentAccount() const {
  auto id = _conn->Identity();
  if (id.backendToken.empty()) return std::nullopt;
  return BackendAccount{id.backendUid, id.backendName};
}

int HttpBackend::AddAccountListener(AccountListener listener) {
  // The listener map has no lock and is also read by work on the main thread, so add and remove
  // listeners only there.
  int id = _shared->nextListener++;
  _shared->listeners[id] = std::move(listener);
  return id;
}

void HttpBackend::RemoveAccountListener(int id) { _shared->listeners.erase(id); }

// ---- functions ----

void HttpBackend::CallFunction(const std::string& name, const json& data, std::function<void(bool, const json&)> done) {
  ServerConnection* conn = _conn.get();
  if (!IsFunctionName(name)) {
    Post([done] {
      if (done) done(false, json());
    });
    return;
  }
  // Null data is sent as {"data": null}.
  std::string body = json{{"data", data}}.dump();
  conn->Run([conn, name, body, done] {
    HttpReply reply = conn->Send("POST", "/v1/functions/" + name, body, conn->Identity().backendToken);
    json parsed = json::parse(reply.body, nullptr, false);
    // The key must exist but its value may be null, so a function that returns nothing still
    // succeeds.
    bool ok = reply.Ok() && parsed.is_object() && parsed.contains("result");
    // A refusal keeps the server's reason, so the caller can tell the player why.
    json result = ok ? parsed["result"] : json();
    // A 403 with {"error": "full"} gives done(false, {"error": "full", "status": 403}). Without an
    // answer, or with a non-string error, the result stays null.
    if (!ok && reply.status > 0 && parsed.is_object() && parsed.contains("error") && parsed["error"].is_string())
      result = json{{"error", parsed["error"]}, {"status", reply.status}};
    Post([done, ok, result] {
      if (done) done(ok, result);
    });
  });
}

// ---- storage ----

void HttpBackend::UploadFile(const std::string& storagePath, const std::string& localPath, ProgressCallback progress,
                             std::function<void(std::int64_t)> done, CancelFlag cancel) {
  ServerConnection* conn = _conn.get();
  auto fail = [done] {
    Post([done] {
      if (done) done(-1);
    });
  };
  std::string name;
  if (!StorageName(storagePath, &name)) return fail();
  auto cancelled = [cancel] { return cancel && cancel->load(); };
  conn->Run([conn, name, localPath, progress, done, fail, cancelled] {
    // Checked before the file is read, as the caller may have cancelled while the task was
    // waiting.
    if (cancelled()) return fail();
    auto content = ReadWholeFile(localPath);
    if (!content || content->size() > kMaxUploadBytes) return fail();
    auto client = conn->MakeClient();
    httplib::Headers headers{{"Authorization", "Bearer " + conn->Identity().backendToken}};
    ProgressPoster poster(progress);
    const std::string& bytes = *content;
    auto res = client->Put(
        ("/v1/storage/levels/" + PercentEncodePath(name)).c_str(), headers, bytes.size(),
        [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          // The client calls this repeatedly with the remaining length. A 40 KiB file goes out as
          // 16, 16 and 8 KiB, and the cancel flag is checked before each piece; returning false
          // aborts the request.
          std::size_t n = std::min(length, kChunk);
          if (cancelled()) return false;
          if (!sink.write(bytes.data() + offset, n)) return false;
          poster.Report(offset + n, bytes.size());
          return true;
        },
        "application/octet-stream");
    std::int64_t size = -1;
    // A cancel that comes after the last piece still reports -1, even though the server may have
    // stored the file.
    if (res && res->status == 200 && !cancelled()) {
      auto j = json::parse(res->body, nullptr, false);
      if (j.is_object() && j.value("size", json()).is_number_integer()) size = j["size"].get<std::int64_t>();
    }
    Post([done, size] {
      if (done) done(size);
    });
  });
}

void HttpBackend::DownloadFile(const std::string& storagePath, const std::string& localPath, ProgressCallback progress,
                               DoneCallback done, CancelFlag cancel) {
  ServerConnection* conn = _conn.get();
  std::string name;
  if (!StorageName(storagePath, &name)) {
    Post([done] {
      if (done) done(false);
    });
    return;
  }
  auto cancelled = [cancel] { return cancel && cancel->load(); };
  conn->Run([conn, name, localPath, progress, done, cancelled] {
    auto client = conn->MakeClient();
    httplib::Headers headers;
    std::string token = conn->Identity().backendToken;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    ProgressPoster poster(progress);
    std::string body;
    int status = 0;
    auto res = client->Get(
        ("/v1/storage/levels/" + PercentEncodePath(name)).c_str(), headers,
        [&](const httplib::Response& r) {
          // Kept from the headers because the progress callback does not get the response; it
          // stops an error page's bytes from counting as progress.
          status = r.status;
          return true;
        },
        [&](const char* data, std::size_t len) {
          body.append(data, len);
          // Returning false ends the transfer, so an oversized body never grows further in memory
          // and leaves res empty.
          return body.size() <= kMaxUploadBytes && !cancelled();
        },
        [&](std::uint64_t current, std::uint64_t total) {
          if (status == 200) poster.Report(current, total);
          return !cancelled();
        });
    // Status alone is not enough: a transfer that breaks halfway has already set 200, but res is
    // then empty.
    bool ok = res && status == 200 && !cancelled();
    if (ok) {
      // The old copy is replaced only by a complete new one.
      std::string tmp = localPath + ".download";
      {
        // The inner scope closes the file before the rename, and the flush brings write errors out
        // in time for the check.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        out.flush();
        ok = static_cast<bool>(out);
      }
      ok = ok && std::rename(tmp.c_str(), localPath.c_str()) == 0;
      if (!ok) std::remove(tmp.c_str());
    }
    Post([done, ok] {
      if (done) done(ok);
    });
  });
}

// ---- database ----

void HttpBackend::SetRawJson(const std::string& path, const std::string& jsonText, DoneCallback done) {
  ServerConnection* conn = _conn.get();
  // The text is passed on as it is, without being parsed here.
  conn->Run([conn, path, jsonText, done] {
    HttpReply reply = conn->Send("PUT", "/v1/db/" + PercentEncodePath(path), jsonText, conn->Identity().backendToken);
    bool ok = reply.Ok();
    Post([done, ok] {
      if (done) done(ok);
    });
  });
}

void HttpBackend::GetValue(const std::string& path, std::function<void(bool, const json&)> done) {
  ServerConnection* conn = _conn.get();
  conn->Run([conn, path, done] {
    HttpReply reply = conn->Send("GET", "/v1/db/" + PercentEncodePath(path), "", conn->Identity().backendToken);
    bool ok = false;
    json value;
    if (reply.Ok()) {
      value = json::parse(reply.body, nullptr, false);
      // Text that is not JSON counts as a failure with a null value. A stored JSON null looks the
      // same to the caller as a missing record.
      ok = !value.is_discarded();
      if (!ok) value = json();
    } else if (reply.status == 404) {
      ok = true;  // the path holds no record
    }
    Post([done, ok, value] {
      if (done) done(ok, value);
    });
  });
}

// ---- remote configuration ----

void HttpBackend::SetConfigDefaults(const std::map<std::string, std::string>& defaults) {
  std::lock_guard lock(_shared->configMutex);
  // Replaces the whole set; earlier defaults are not merged in.
  _shared->defaults = defaults;
}

void HttpBackend::FetchConfig(DoneCallback done) {
  ServerConnection* conn = _conn.get();
  auto shared = _shared;
  conn->Run([conn, shared, done] {
    HttpReply reply = conn->Send("GET", "/v1/config", "", "");
    json j = json::parse(reply.body, nullptr, false);
    bool ok = reply.Ok() && j.is_object();
    if (ok) {
      std::lock_guard lock(shared->configMutex);
      // Cleared first so that keys the server no longer sends disappear. Only string values are
      // kept: {"a": "1", "b": 2} stores just a. A failed fetch leaves the earlier values and
      // hasFetched alone.
      shared->fetched.clear();
      for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) shared->fetched[it.key()] = it.value().get<std::string>();
      shared->hasFetched = true;
    }
    Post([done, ok] {
      if (done) done(ok);
    });
  });
}

void HttpBackend::ActivateConfig(DoneCallback done) {
  bool ok;
  {
    std::lock_guard lock(_shared->configMutex);
    ok = _shared->hasFetched;
    // Replaces the active set as a whole, so a key missing from the fetched values falls back to
    // its default.
    if (ok) _shared->active = _shared->fetched;
  }
  // Called after the lock is released, because SaveActiveConfig takes configMutex itself.
  if (ok) SaveActiveConfig();
  Post([done, ok] {
    if (done) done(ok);
  });
}

void HttpBackend::SaveActiveConfig() {
  if (_conn->DataDir().empty()) return;
  json j = json::object();
  {
    std::lock_guard lock(_shared->configMutex);
    for (const auto& [k, v] : _shared->active) j[k] = v;
  }
  std::string path = _conn->DataDir() + "/" + kConfigFile;
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump();
    // An error seen here leaves the earlier config file untouched, and the next save truncates the
    // leftover temporary one.
    if (!out) return;
  }
  std::rename(tmp.c_str(), path.c_str());
}

std::string HttpBackend::GetConfigString(const std::string& key) const {
  std::lock_guard lock(_shared->configMutex);
  // A key that is active with an empty value still wins over its default.
  if (auto it = _shared->active.find(key); it != _shared->active.end()) return it->second;
  if (auto it = _shared->defaults.find(key); it != _shared->defaults.end()) return it->second;
  return {};
}

std::int64_t HttpBackend::GetConfigInt(const std::string& key) const {
  std::string text = GetConfigString(key);
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a decimal number: "42" gives 42, while "42x", "12.5" and an empty text
  // give 0.
  return (text.empty() || *end != '\0') ? 0 : v;
}

// ---- analytics ----

void HttpBackend::LogEvent(const std::string& name, const nlohmann::ordered_json& params) {
  // Dumping and parsing turns the ordered JSON into the plain type, which sorts keys, so the order
  // of params is lost. Params that are not an object become {}.
  json event = {{"name", name}, {"params", json::parse(params.is_object() ? params.dump() : "{}")}};
  bool full;
  {
    std::lock_guard lock(_shared->analyticsMutex);
    _shared->pendingEvents.push_back(std::move(event));
    full = _shared->pendingEvents.size() >= kAnalyticsBatch;
  }
  // Sent outside the lock, since SendAnalytics takes analyticsMutex too. A smaller batch waits for
  // a flush or the destructor.
  if (full) SendAnalytics(nullptr);
}

void HttpBackend::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  nlohmann::ordered_json params = {{"screen_name", screenName}, {"screen_class", screenClass}};
  LogEvent("screen_view", params);
}

void HttpBackend::FlushAnalytics(DoneCallback done) { SendAnalytics(std::move(done)); }

void HttpBackend::SendAnalytics(DoneCallback done) {
  std::vector<json> batch;
  {
    std::lock_guard lock(_shared->analyticsMutex);
    // The swap empties the pending list in one step, so no event lands in two batches. A batch
    // that fails to send is not put back.
    batch.swap(_shared->pendingEvents);
  }
  ServerConnection* conn = _conn.get();
  if (batch.empty()) {
    // Goes through the sender rather than straight to Post, to queue behind batches handed over
    // earlier. The true says nothing about whether those were accepted.
    if (done) _analyticsSender->Run([done] { Post([done] { done(true); }); });
    return;
  }
  std::string body = json{{"events", batch}}.dump();
  _analyticsSender->Run([conn, body, done] {
    // The token is read at sending time, so events logged before a sign-in can go out under the
    // new account.
    bool ok = conn->Send("POST", "/v1/analytics", body, conn->Identity().backendToken).Ok();
    if (done) Post([done, ok] { done(ok); });
  });
}

// ---- reachability ----

void HttpBackend::CheckReachable(DoneCallback done) {
  ServerConnection* conn = _conn.get();
  conn->Run([conn, done] {
    // Sent without a token, so it works when signed out too.
    bool ok = conn->Send("GET", "/v1/health", "", "").Ok();
    Post([done, ok] {
      if (done) done(ok);
    });
  });
}

}  // namespace umb
