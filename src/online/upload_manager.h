#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "online/level_transfer.h"
#include "online/online_level_data.h"
#include "platform/engine/component.h"

namespace umb {

class Backend;

/// The one reader and writer of local level files (one flat folder: the profile's data folder, files named by
/// a level's data key or online id) and the mover of level files to and from the storage folder "levels".
/// Local writes are atomic; a name that could leave the folder is refused before it becomes a path; a
/// download replaces the local copy only with a whole file that passes the level digest.
class UploadManager : public Component {
 public:
  enum class DownloadResult { Ok, Failed, Cancelled, Damaged };
  using ProgressCallback = std::function<void(float fraction)>;
  using UploadDoneCallback = std::function<void(std::int64_t size)>;
  using DownloadDoneCallback = std::function<void(DownloadResult result)>;

  static constexpr const char* kStorageFolder = "levels";
  static constexpr const char* kSaveFailedNotice = "The level could not be saved! Please check the free space.";
  static constexpr std::size_t kMaxNameLength = 100;

  /// The live manager; made (kept across scenes) when there is none.
  static UploadManager& Instance();
  /// The live manager or null, without making one.
  static UploadManager* Live();
  /// Destroys the manager's object and clears the instance; the next Instance() makes a fresh one.
  static void Release();

  /// Stores the local file `filename` at "levels/<filename>"; done gets the stored size, -1 on failure or
  /// cancellation (at once for a missing file or a bad name).
  LevelTransferPtr UploadFile(const std::string& filename, ProgressCallback progressCallback,
                              UploadDoneCallback doneCallback);
  /// "levels/<model.Data>" into the local file named `model.Id`.
  LevelTransferPtr DownloadLevel(const OnlineLevelData& model, ProgressCallback progressCallback,
                                 DownloadDoneCallback doneCallback);
  LevelTransferPtr DownloadLevel(const std::string& cloudFileName, const std::string& localFileName,
                                 ProgressCallback progressCallback, DownloadDoneCallback doneCallback);
  /// The text of "levels/<cloudFileName>" without keeping a file (pictures of rows), empty on failure; not
  /// checked here: its reader decodes it, which checks the digest.
  LevelTransferPtr FetchLevelText(const std::string& cloudFileName, std::function<void(std::string text)> done);

  /// Letters, digits, '_', '-' and inner dots, at most kMaxNameLength: what a level file may be called.
  static bool IsValidFileName(const std::string& name);
  /// Full path of a valid name in the profile folder; empty for any other name.
  static std::string GetLocalPath(const std::string& name);
  /// Replaces the file's whole content atomically; returns `fileName`, or empty when the write failed (the
  /// player is told with a notice, the old content is kept).
  static std::string SaveToFile(const std::string& fileName, const std::string& content);
  /// Saves under a new random name + ".data"; that name, or empty on failure.
  static std::string SaveToFile(const std::string& content);
  /// 32 random lower-case hexadecimal digits.
  static std::string GetRandomFileName();
  /// The file's whole text (a leading byte-order mark dropped), or empty when it is missing or unreadable.
  static std::string ReadFile(const std::string& fileName);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialize();
  Backend* Storage() const;
  static std::string NewTempPath();

  static inline UploadManager* _instance = nullptr;
  bool _initialized = false;
};

}  // namespace umb
