#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace umb {

/// The player's progress as one cloud record: filled from the progress store or from a database record, and
/// written back to either. The record's check is an MD5 over its counted fields between two salts.
struct UserData {
  static constexpr int kLevelCount = 100;
  static constexpr int kAreaCount = 6;
  /// Built-in salts; deployments set their own through SetSalts or UMB_CLOUD_SALT_1 / UMB_CLOUD_SALT_2.
  static constexpr std::string_view kDefaultFirstSalt = "u7Rq-fen!cloud#2b9Xk";
  static constexpr std::string_view kDefaultSecondSalt = "Lp4@save_Wz8^mN0e%Ta";

  using Dict = std::vector<std::pair<std::string, std::string>>;

  float gameTime = 0;
  std::vector<int> totalAttemptArr;
  std::vector<int> attemptArr;
  std::vector<float> levelTime;
  int reviewDone = 0;
  int reviewLater = 0;
  int reviewNever = 0;
  int jumpCount = 0;
  int wallCount = 0;
  int deadCount = 0;
  int currMaxLevel = 0;
  std::string levelUnlockStr;
  std::string areaUnlockStr;
  int unlockLevelCount = 0;
  int skipItemCount = 0;
  std::string lastUpdateTime;
  std::string md5;
  int nLevel = 0;

  /// Every field from the progress store; the arrays have kLevelCount entries, index = level.
  void loadFromLocal();
  /// Writes the record into the progress store and flushes it; false when the flush failed (the new values
  /// are then still pending in memory, see ProgressBackup to put the old ones back).
  bool saveToLocal() const;
  /// Reads a database record. A record that is not whole (arrays of another length than its level count, a
  /// level count other than kLevelCount, numbers that are not numbers, unlock texts of other characters) is
  /// refused: the returned reason is not empty and the fields must not be used.
  std::string parseFromSnapShot(const nlohmann::json& data);
  /// The record's keys in the order written, each with its text; keys "0" (time) and "3" (check) empty.
  Dict toDict() const;
  /// The check of the fields as they are now (32 lower-case hexadecimal digits).
  std::string buildMd5Check() const;
  /// The check the record came with (key "3"), empty when it had none.
  const std::string& getMd5Check() const { return md5; }

  /// Built-in levels with a recorded time.
  int LevelsDone() const;
  /// The highest unlocked area (0 when none is marked).
  int BestArea() const;
  /// An older record keeps the completed-levels text in key "21" and has no area text.
  bool IsOlderForm() const { return areaUnlockStr.empty(); }

  /// Each salt must be 20 printable ASCII characters; false (nothing changed) otherwise.
  static bool SetSalts(std::string_view first, std::string_view second);

  /// Decimal text of a float that reads back to the same value on every machine.
  static std::string FloatText(float value);
};

}  // namespace umb
