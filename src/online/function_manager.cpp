/*
 * Turns the game's requests about shared levels into named server function calls, and the JSON
 * answers into the values the callbacks take. Requests that send the player's id check the sign-in
 * first and stop short of the server without it. Everything else goes through Call, the single
 * route to the backend, and comes back in lambdas that own copies of what they use. Level lists
 * are decoded by one function and share a timed cache held by GlobalDataManager, while finished
 * levels are also kept as JSON text in UserDefault.
 */
#include "online/function_manager.h"

#include <set>
#include <unordered_map>

#include "core/global_data_manager.h"
#include "online/auth_manager.h"
#include "online/online_install.h"
#include "persistence/user_default.h"
#include "platform/backend/backend.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"

namespace umb {
namespace {

using nlohmann::json;

// Having no AuthManager counts as signed out, so the pointer is tested before it is asked.
bool SignedIn() {
  AuthManager* auth = AuthManager::Live();
  return auth && auth->LoggedIn();
}

std::string UserId() {
  AuthManager* auth = AuthManager::Live();
  return auth ? auth->UserId : std::string();
}

// Gives ids one text form whether they arrive as strings or numbers: "42" and 42 both become 42.
// Dumping a string instead would keep its quotes, and comparisons with plain ids would fail.
std::string ElementText(const json& e) { return e.is_string() ? e.get<std::string>() : e.dump(); }

// The run's fields as the server reads them beside a share or a completion.
void AddRun(json& data, const RecordedRun& run) {
  data["frames"] = run.frames;
  data["recording"] = run.input;
  // An empty digest is left out altogether, so the server sees a missing field and not an empty
  // text.
  if (!run.levelDigest.empty()) data["level_digest"] = run.levelDigest;
}

// A shared level's id or a built-in level's number, as the board functions take them.
json LevelRef(const std::string& levelId, int level) {
  // Built-in indices start at 0 here and go out one higher, so index 0 is sent as level 1. A
  // filled levelId takes precedence and `level` is then ignored.
  return levelId.empty() ? json{{"level", level + 1}} : json{{"level_id", levelId}};
}

// A list result as a JSON array of texts; null when the result is no list.
std::optional<json> IdArray(const json& result) {
  // Null keeps an unusable answer apart from a real empty list and leaves the fallback to the
  // caller. A list such as [12, "a"] comes out as ["12", "a"].
  if (!result.is_array()) return std::nullopt;
  json out = json::array();
  for (const auto& e : result) out.push_back(ElementText(e));
  return out;
}

// The stored finished list; a damaged one reads as empty instead of throwing into game code.
json LocalCompleted() {
  // With exceptions switched off, a failed parse yields a discarded value, which fails the array
  // test below just as a stored object or number does.
  json list = json::parse(UserDefault::GetCompletedOnlineLevelString(), nullptr, false);
  return list.is_array() ? list : json::array();
}

}  // namespace

// Creates the manager on first use, and again once the old one has been destroyed. Live is the
// choice where a missing manager should stay missing.
FunctionManager& FunctionManager::Instance() {
  if (NotDestroyed(_instance)) return *_instance;
  GameObject* go = GameObject::Create("FunctionManager");
  DontDestroyOnLoad(go);
  return *go->AddComponent<FunctionManager>();
}

FunctionManager* FunctionManager::Live() { return NotDestroyed(_instance) ? _instance : nullptr; }

void FunctionManager::Awake() {
  // The first live manager wins. A later one removes its own object and returns before it can take
  // over _instance.
  if (NotDestroyed(_instance) && _instance != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
  Initialize();
}

void FunctionManager::OnDestroy() {
  // The comparison matters when a duplicate is destroyed: it must not clear the pointer to the
  // manager that stays.
  if (_instance == this) _instance = nullptr;
}

void FunctionManager::Initialize() {
  if (_initialized) return;
  _func = OnlineBackend() != nullptr;
  _initialized = true;
}

// Without a backend `done` runs before this returns, with false and a null answer, so callers must
// be ready for their callback inside the call itself. `done` is invoked untested and must not be
// empty; the lambdas passed in this class test the game's optional callbacks themselves.
void FunctionManager::Call(const std::string& name, const json& data, std::function<void(bool, const json&)> done) {
  Backend* backend = OnlineBackend();
  if (!backend) {
    Debug::Log(name + ": no backend");
    done(false, json());
    return;
  }
  // The answer may outlive this manager: continuations hold no pointer to it.
  backend->CallFunction(name, data, std::move(done));
}

// ---- sign-in and sharing ----

void FunctionManager::Login(BoolCallback callback) {
  if (!SignedIn()) {
    Debug::Log("not login");
    if (callback) callback(false);
    return;
  }
  AuthManager& auth = AuthManager::Instance();
  json data = {{"name", auth.DisplayName}, {"platform", 1}, {"uid", auth.UserId}};
  Call("login", data, [callback](bool ok, const json&) {
    Debug::Log(ok ? "Done" : "Error");
    if (callback) callback(ok);
  });
}

void FunctionManager::ShareLevel(const std::string& levelName, const std::string& userName, std::int64_t fileSize,
                                 const std::string& name, const std::string& oldLevelId, const RecordedRun& run,
                                 TextCallback callback) {
  if (!SignedIn()) {
    Debug::Log("User not login");
    if (callback) callback("");
    return;
  }
  json data = {{"level_name", levelName}, {"content", name},       {"user_name", userName},
               {"size", fileSize},        {"old_id", oldLevelId}, {"uid", UserId()}};
  AddRun(data, run);
  Call("shareLevel", data, [callback](bool ok, const json& result) {
    std::string id;
    // The null test is needed because ElementText would turn a null answer into the text "null",
    // which would pass for an id. As it stands, a null answer gives the empty id that means
    // failure.
    if (ok && !result.is_null()) id = ElementText(result);
    if (callback) callback(id);
  });
}

// ---- single levels ----

void FunctionManager::DownloadLevel(const std::string& levelId,
                                    std::function<void(std::optional<OnlineLevelData>)> callback) {
  Call("downloadLevel", {{"level_id", levelId}}, [callback](bool ok, const json& result) {
    if (!ok) Debug::Log("Error");
    // The result is empty both when the call failed and when Parse finds no usable record, so the
    // caller handles a single kind of failure.
    if (callback) callback(ok ? OnlineLevelData::Parse(result) : std::nullopt);
  });
}

void FunctionManager::RateLevel(const std::string& levelId, bool isGood, BoolCallback callback) {
  Call("rateLevel", {{"level_id", levelId}, {"rate", isGood ? 1 : 0}}, [callback](bool ok, const json&) {
    if (callback) callback(ok);
  });
}

void FunctionManager::RateLevelDiff(const std::string& levelId, int index,
                                    std::function<void(const std::string&, float)> callback) {
  Call("rateDiff", {{"level_id", levelId}, {"index", index}}, [callback](bool ok, const json& result) {
    if (!callback) return;
    // An answer that is no object counts as a failure, so the key lookups below only run on
    // objects.
    if (!ok || !result.is_object()) return callback("", 0);
    std::string id = result.contains("id") ? ElementText(result["id"]) : std::string();
    float diff = OnlineLevelData::GetFloat(&result, "diff", 0);
    callback(id, diff);
  });
}

// ---- lists ----

FunctionManager::ListPtr FunctionManager::FromTaskResultToData(const json& taskResultData) {
  // The returned list is never null, so callbacks can use it without a test; an answer that is no
  // array gives an empty one.
  auto list = std::make_shared<OnlineLevelList>();
  if (!taskResultData.is_array()) return list;
  std::size_t skipped = 0;
  for (const auto& e : taskResultData) {
    // The cap counts good records only. With 1200 elements and 3 malformed ones ahead of the
    // thousandth good one, the loop stops after 1003, and 1200 > 1000 + 3 logs the cut below.
    if (list->size() >= kMaxRecordsPerAnswer) break;
    if (auto rec = OnlineLevelData::Parse(e)) list->push_back(std::move(*rec));
    else ++skipped;
  }
  if (skipped) Debug::Log("Skipped " + std::to_string(skipped) + " malformed level records");
  if (taskResultData.size() > kMaxRecordsPerAnswer + skipped)
    Debug::Log("Kept the first " + std::to_string(kMaxRecordsPerAnswer) + " level records of a longer answer");
  return list;
}

// On a hit the callback runs before this returns. An entry exactly CachedTime old is still fresh;
// an older one is passed over but not erased, because GetLevelInfoByList still reads its records.
bool FunctionManager::CheckGetCachedLevelList(const std::string& key, const ListCallback& callback) {
  auto& cache = GlobalDataManager::Instance().OnlineCacheLevels;
  auto it = cache.find(key);
  if (it == cache.end() || !it->second) return false;
  double age = std::chrono::duration<double>(Now() - it->second->UpdateTime).count();
  if (age > GlobalDataManager::Instance().CachedTime) return false;
  if (callback) callback(it->second->Data);
  return true;
}

// Stores the list by pointer, so the cache and the callbacks that received it share one object.
// Callbacks must treat it as read-only, or later cached answers would change with it.
void FunctionManager::AddCachedLevelList(const std::string& key, ListPtr listData) {
  auto entry = std::make_shared<ListCacheData>();
  entry->UpdateTime = Now();
  entry->Data = std::move(listData);
  GlobalDataManager::Instance().OnlineCacheLevels[key] = std::move(entry);
}

void FunctionManager::FetchList(const char* function, const char* cacheKey, ListCallback callback,
                                FailCallback failed) {
  if (CheckGetCachedLevelList(cacheKey, callback)) return;
  // The lambda needs its own copy of the key, because it may run after the caller's text is gone.
  std::string key = cacheKey;
  Call(function, json(), [callback, failed, key](bool ok, const json& result) {
    // A failed call returns before the cache is touched, so the next request asks the server again
    // and does not get a stored empty list.
    if (!ok) {
      if (failed) failed();
      if (callback) callback(std::make_shared<OnlineLevelList>());
      return;
    }
    if (!result.is_array() && failed) failed();
    ListPtr list = FromTaskResultToData(result);
    if (callback) callback(list);
    AddCachedLevelList(key, list);
  });
}

void FunctionManager::FetchPage(const char* function, const json& data, ListCallback callback, FailCallback failed) {
  Call(function, data, [callback, failed](bool ok, const json& result) {
    if ((!ok || !result.is_array()) && failed) failed();
    if (callback) callback(ok ? FromTaskResultToData(result) : std::make_shared<OnlineLevelList>());
  });
}

void FunctionManager::GetTopDownloads(ListCallback callback, FailCallback failed) {
  FetchList("getTopDownloadLevels", kTopDownloads, std::move(callback), std::move(failed));
}
void FunctionManager::GetNewLevels(ListCallback callback, FailCallback failed) {
  FetchList("getNewReleaseLevels", kNewLevels, std::move(callback), std::move(failed));
}
// `offset` counts records, not pages: with 50 to a page, the third page starts at offset 100.
void FunctionManager::GetTopDownloadsPage(int offset, ListCallback callback, FailCallback failed) {
  FetchPage("getTopDownloadLevels", {{"offset", offset}, {"limit", kPageSize}}, std::move(callback), std::move(failed));
}
void FunctionManager::GetNewLevelsPage(int offset, ListCallback callback, FailCallback failed) {
  FetchPage("getNewReleaseLevels", {{"offset", offset}, {"limit", kPageSize}}, std::move(callback), std::move(failed));
}

void FunctionManager::SearchLevels(const std::string& query, int offset, ListCallback callback, FailCallback failed) {
  FetchPage("searchLevels", {{"query", query}, {"offset", offset}, {"limit", kPageSize}}, std::move(callback),
            std::move(failed));
}

// Answers from cached records where it can and asks the server only for the other ids. For levels
// A, B, C with A cached, the request is [B, C]; if the server knows only B, the answer is A, B.
// The index holds copies of the records, so changes to the cache while the call is under way do
// not affect the answer.
void FunctionManager::GetLevelInfoByList(const std::vector<std::string>& levels, int offset, int limit,
                                         ListCallback callback, FailCallback failed) {
  // Every cached list, whatever its age, in the map's order; the first record seen for an id wins.
  std::unordered_map<std::string, OnlineLevelData> index;
  for (const auto& [key, entry] : GlobalDataManager::Instance().OnlineCacheLevels)
    if (entry && entry->Data)
      for (const auto& rec : *entry->Data) index.emplace(rec.Id, rec);
  json request = json::array();
  for (const auto& id : levels)
    if (!index.count(id)) request.push_back(id);
  Call("getLevelInfoInList", {{"levels", request}, {"offset", offset}, {"limit", limit}},
       [callback, failed, levels, index = std::move(index)](bool ok, const json& result) {
         if (!ok) {
           if (failed) failed();
           if (callback) callback(std::make_shared<OnlineLevelList>());
           return;
         }
         if (!result.is_array() && failed) failed();
         ListPtr fetched = FromTaskResultToData(result);
         auto answer = std::make_shared<OnlineLevelList>();
         // Walking the requested ids, not the fetched records, keeps the caller's order. An id
         // found in neither place is left out, and an id requested twice is answered twice.
         for (const auto& id : levels) {
           if (auto it = index.find(id); it != index.end()) {
             answer->push_back(it->second);
             continue;
           }
           for (const auto& rec : *fetched)
             if (rec.Id == id) answer->push_back(rec);
         }
         if (callback) callback(answer);
         AddCachedLevelList(kMyDownload, fetched);
       });
}

// ---- finished levels ----

void FunctionManager::GetCompletedLevels(TextCallback callback) {
  // Signed out or after a failed call, the callback gets the locally stored text. Otherwise it
  // gets the server's ids as JSON text, without changing the local list.
  if (!SignedIn()) {
    if (callback) callback(UserDefault::GetCompletedOnlineLevelString());
    return;
  }
  Call("getCompletedLevel", {{"uid", UserId()}}, [callback](bool ok, const json& result) {
    if (!callback) return;
    if (!ok) return callback(UserDefault::GetCompletedOnlineLevelString());
    callback(IdArray(result).value_or(json::array()).dump());
  });
}

void FunctionManager::CompleteOnlineLevel(const std::string& levelId, float totalTime, float time, float score,
                                          std::function<void()> callback, const RecordedRun* run) {
  // Signed out, the level is recorded only in the local list. SyncCompletedOnlineLevels sends that
  // list to the server after a later sign-in.
  if (!SignedIn()) {
    json list = LocalCompleted();
    list.push_back(levelId);
    UserDefault::SetCompletedOnlineLevelString(list.dump());
    if (callback) callback();
    return;
  }
  json data = {{"level_id", levelId}, {"total_time", totalTime}, {"level_time", time}, {"score", score},
               {"uid", UserId()}};
  // The run's data is copied into the request here, so the pointer need only stay valid until this
  // method returns. A lost or unreplayable run is left out, but the completion is still sent.
  if (run && run->replayable && run->Won()) AddRun(data, *run);
  Call("completeLevel", data, [callback](bool ok, const json& result) {
    if (!ok) return;
    auto ids = IdArray(result);
    // The server's list replaces the local one only when it has entries, so an empty answer cannot
    // wipe what is stored.
    if (ids && !ids->empty()) UserDefault::SetCompletedOnlineLevelString(ids->dump());
    if (callback) callback();
  });
}

// ---- boards, ghosts, reports ----

void FunctionManager::SubmitBuiltInRun(int level, const RecordedRun& run, BoolCallback callback) {
  // A run that is not replayable or not won is turned down here, without a server call.
  if (!SignedIn() || !run.replayable || !run.Won()) {
    if (callback) callback(false);
    return;
  }
  json data = {{"level", level + 1}, {"uid", UserId()}};
  AddRun(data, run);
  Call("submitLevelRun", data, [callback](bool ok, const json&) {
    if (callback) callback(ok);
  });
}

void FunctionManager::GetLevelBoard(const std::string& levelId, int level,
                                    std::function<void(std::optional<LevelBoard>)> callback) {
  Call("getLevelBoard", LevelRef(levelId, level), [callback](bool ok, const json& result) {
    // Only a failed call gives nothing. A malformed answer still gives a board, with its default
    // values.
    if (callback) callback(ok ? std::optional<LevelBoard>(LevelBoard::Parse(result)) : std::nullopt);
  });
}

void FunctionManager::GetLevelGhost(const std::string& levelId, int level, bool mine,
                                    std::function<void(std::optional<GhostPath>, const std::string&)> callback) {
  json data = LevelRef(levelId, level);
  // The field is sent only for the player's own run; leaving it out asks for the record holder's.
  if (mine) data["mine"] = true;
  Call("getLevelGhost", data, [callback](bool ok, const json& result) {
    if (!callback) return;
    std::optional<GhostPath> path;
    std::string name;
    // A failed call and an answer without a path look the same to the caller: no path and an empty
    // name. The name is read only beside a path.
    if (ok && result.is_object() && result.contains("path") && result["path"].is_string()) {
      path = GhostPath::Decode(result["path"].get<std::string>());
      if (result.contains("name") && result["name"].is_string()) name = result["name"].get<std::string>();
    }
    callback(path, name);
  });
}

void FunctionManager::ReportLevel(const std::string& levelId, const std::string& reason, TextCallback callback) {
  Call("reportLevel", {{"level_id", levelId}, {"reason", reason}}, [callback](bool ok, const json& result) {
    if (!callback) return;
    if (ok) return callback("");
    // Unlike the other operations, this one reads the answer of a failed call, so Call has to pass
    // the error body through. With no backend that answer is null and the general text is used.
    std::string why = result.is_object() && result.contains("error") && result["error"].is_string()
                          ? result["error"].get<std::string>()
                          : std::string("the report could not be sent");
    callback(why);
  });
}

void FunctionManager::GetMyLevels(std::function<void(bool, const std::vector<MyLevelState>&)> callback) {
  if (!SignedIn()) {
    if (callback) callback(false, {});
    return;
  }
  Call("getMyLevels", {{"uid", UserId()}}, [callback](bool ok, const json& result) {
    std::vector<MyLevelState> out;
    if (ok && result.is_array())
      for (const auto& e : result) {
        if (!e.is_object()) continue;
        // A missing field or one that is not text reads as empty, so one bad field does not lose
        // the level or throw.
        auto text = [&e](const char* key) {
          auto it = e.find(key);
          return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        MyLevelState m;
        m.id = text("id");
        m.name = text("name");
        m.state = text("state");
        m.reason = text("reason");
        // Only a JSON true hides the level; a number 1 or the text "true" reads as not hidden.
        m.hidden = e.contains("hidden") && e["hidden"].is_boolean() && e["hidden"].get<bool>();
        m.hiddenReason = text("hidden_reason");
        out.push_back(std::move(m));
      }
    if (callback) callback(ok, out);
  });
}

void FunctionManager::SyncCompletedOnlineLevels(TextCallback callback) {
  // Signed out, this returns without running the callback, and so does a failed call below.
  // Callers that need an answer must sign in first, as the completed-level sync classes do.
  if (!SignedIn()) return;
  json levels = json::array();
  // Older entries may be numbers, so every id is sent as text: [7, "8"] goes out as ["7", "8"].
  for (const auto& e : LocalCompleted()) levels.push_back(ElementText(e));
  Debug::Log("user id=" + UserId());
  Call("syncCompleteLevel", {{"levels", levels}, {"uid", UserId()}}, [callback](bool ok, const json& result) {
    if (!ok) return;
    json merged = IdArray(result).value_or(json::array());
    // An empty merge is not stored here, but the callback still receives it as "[]" and decides
    // for itself whether to store it.
    if (!merged.empty()) UserDefault::SetCompletedOnlineLevelString(merged.dump());
    if (callback) callback(merged.dump());
  });
}

}  // namespace umb
