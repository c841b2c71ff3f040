#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace umb {

/// Where the editor reads and writes the player's level files and their recovery copies. The app hands in the
/// game's level storage at start-up; until then every call fails and says so in the log.
class LevelFileStore {
 public:
  virtual ~LevelFileStore() = default;
  /// The whole file, or nothing when it is missing or unreadable.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  /// Atomic: a reader sees the old file or the new one, never a mix.
  virtual bool Write(const std::string& name, const std::string& text) = 0;
  virtual bool Remove(const std::string& name) = 0;
  /// Last write time (any monotonic unit), or nothing when the file is missing.
  virtual std::optional<std::int64_t> ModifiedTime(const std::string& name) = 0;

  static void Connect(std::shared_ptr<LevelFileStore> store);
  /// The connected store, or null (logged once per call site by the callers below).
  static LevelFileStore* Get();

  /// The level text of `levelId`, "" when missing or not connected.
  static std::string ReadLevel(const std::string& levelId);
  static bool SaveLevel(const std::string& levelId, const std::string& text);
  /// Unsaved changes live beside the level's file under this name, never over it.
  static std::string RecoveryName(const std::string& levelId) { return levelId + ".recovery"; }
  static bool WriteRecovery(const std::string& levelId, const std::string& text);
  static std::string ReadRecovery(const std::string& levelId);
  static void RemoveRecovery(const std::string& levelId);
  /// A recovery copy exists and was written after the level's file (or the level has no file yet).
  static bool HasNewerRecovery(const std::string& levelId);
};

}  // namespace umb
