#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/level_board.h"
#include "online/online_level_data.h"
#include "platform/engine/component.h"
#include "play/recorded_run.h"

namespace umb {

class Backend;

/// The game's one client of the callable server functions of shared levels. Every operation returns at once;
/// its callback runs later on the main thread with the decoded answer or the operation's failure value.
class FunctionManager : public Component {
 public:
  using ListPtr = std::shared_ptr<OnlineLevelList>;
  using ListCallback = std::function<void(ListPtr)>;
  using BoolCallback = std::function<void(bool)>;
  using TextCallback = std::function<void(const std::string&)>;
  /// Told, before the list callback gets its empty list, that the call failed or the answer was no list: the
  /// browser says the levels could not be loaded instead of showing an empty list as if there were none.
  using FailCallback = std::function<void()>;

  static constexpr const char* kTopDownloads = "top_downloads";
  static constexpr const char* kNewLevels = "new_levels";
  static constexpr const char* kMyDownload = "my_download";
  /// Records per page of the NEW and TOP lists and of a search.
  static constexpr int kPageSize = 50;
  /// Records kept of one answer; a longer (hostile) list is cut there.
  static constexpr std::size_t kMaxRecordsPerAnswer = 1000;

  static FunctionManager& Instance();
  static FunctionManager* Live();

  void Login(BoolCallback callback);
  /// The shared level's id; empty on failure. `run` is the author's winning run of the file: the server lists
  /// the level only once its own replay of that run has won ("verifying" until then, see GetMyLevels).
  void ShareLevel(const std::string& levelName, const std::string& userName, std::int64_t fileSize,
                  const std::string& name, const std::string& oldLevelId, const RecordedRun& run,
                  TextCallback callback);
  void DownloadLevel(const std::string& levelId, std::function<void(std::optional<OnlineLevelData>)> callback);
  void RateLevel(const std::string& levelId, bool isGood, BoolCallback callback);
  /// (id, diff) of the answer; ("", 0) on failure.
  void RateLevelDiff(const std::string& levelId, int index, std::function<void(const std::string&, float)> callback);
  void GetTopDownloads(ListCallback callback, FailCallback failed = nullptr);
  void GetNewLevels(ListCallback callback, FailCallback failed = nullptr);
  /// Later pages of the NEW and TOP lists (never cached): `offset` records on.
  void GetTopDownloadsPage(int offset, ListCallback callback, FailCallback failed = nullptr);
  void GetNewLevelsPage(int offset, ListCallback callback, FailCallback failed = nullptr);
  /// Shared levels by exact id or by the words of their name, newest first; an empty list on failure.
  void SearchLevels(const std::string& query, int offset, ListCallback callback, FailCallback failed = nullptr);
  void GetLevelInfoByList(const std::vector<std::string>& levels, int offset, int limit, ListCallback callback,
                          FailCallback failed = nullptr);
  void GetCompletedLevels(TextCallback callback);
  /// With a replayable `run` the server also checks it for the level's board (GetLevelBoard tells the outcome).
  void CompleteOnlineLevel(const std::string& levelId, float totalTime, float time, float score,
                           std::function<void()> callback, const RecordedRun* run = nullptr);
  /// A won built-in level's run for its board (level index 0..99); true when the server took it for the check.
  void SubmitBuiltInRun(int level, const RecordedRun& run, BoolCallback callback);
  /// The board of a shared level (`levelId`) or of a built-in level (`levelId` empty, `level` its index);
  /// nothing on failure.
  void GetLevelBoard(const std::string& levelId, int level, std::function<void(std::optional<LevelBoard>)> callback);
  /// The path of the record holder's run (`mine` false) or of the player's own; nothing when there is none.
  void GetLevelGhost(const std::string& levelId, int level, bool mine,
                     std::function<void(std::optional<GhostPath>, const std::string& name)> callback);
  /// Reports a shared level ("offensive_name", "impossible", "broken", "other"); the text is empty on success,
  /// else the server's reason (for example that this player reported it already).
  void ReportLevel(const std::string& levelId, const std::string& reason, TextCallback callback);
  /// One of the player's shared levels as its author sees it.
  struct MyLevelState {
    std::string id, name;
    std::string state;  // "verifying", "public" or "rejected"
    std::string reason;
    bool hidden = false;
    std::string hiddenReason;
  };
  /// The player's shared levels with their states; false (and an empty list) on failure.
  void GetMyLevels(std::function<void(bool, const std::vector<MyLevelState>&)> callback);
  void SyncCompletedOnlineLevels(TextCallback callback);

  /// Answers from a fresh cache entry (within the call) and returns true; false when there is none.
  static bool CheckGetCachedLevelList(const std::string& key, const ListCallback& callback);
  static void AddCachedLevelList(const std::string& key, ListPtr listData);
  static ListPtr FromTaskResultToData(const nlohmann::json& taskResultData);
  /// The local clock of cache ages; tests move it.
  static inline std::function<std::chrono::system_clock::time_point()> Now = [] {
    return std::chrono::system_clock::now();
  };

  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialize();
  /// Calls `name` (null data: without data) and continues on the main thread.
  void Call(const std::string& name, const nlohmann::json& data,
            std::function<void(bool ok, const nlohmann::json& result)> done);
  void FetchList(const char* function, const char* cacheKey, ListCallback callback, FailCallback failed);
  void FetchPage(const char* function, const nlohmann::json& data, ListCallback callback, FailCallback failed);

  static inline FunctionManager* _instance = nullptr;
  bool _initialized = false;
  bool _func = false;  ///< the backend's callable functions were there at Initialize
};

}  // namespace umb
