#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace umb {

/// The game's one front to the persistent progress store. Key names are the save format and never change.
/// Guarded values carry a check value (StoreGuard); a missing or non-matching one reads as the caller's default.
/// Plain writes through SetString/SetInt/SetFloat flush at once; every other write is kept until the next flush
/// (a later plain write, Flush(), or Close()).
class UserDefault {
 public:
  // clang-format off
  static constexpr std::string_view KEY_CURRENT_LEVEL = "__Current__Lev__";
  static constexpr std::string_view KEY_CURRENT_MAX_LEVEL = "__Curr_Max_Level__";
  static constexpr std::string_view KEY_CURRENT_PAGE = "__Curr_Page__";
  static constexpr std::string_view KEY_GAME_TIME = "__GAME_TIME__";
  static constexpr std::string_view KEY_LEVEL_TIME = "__LEVEL_{0}_TIME__";
  static constexpr std::string_view KEY_LEVEL_TOTAL_ATTEMPT_COUNT = "__LEVEL_{0}_ATTEMPT__";
  static constexpr std::string_view KEY_LEVEL_ATTEMP_COUNT = "a8313f01468286a80{0}";
  static constexpr std::string_view KEY_LEVEL_UNLOCK = "09131860bf5ce7bd33eee{0}85cf8363e5f";
  static constexpr std::string_view KEY_AREA_UNLOCK = "6031dc8516494f5493c3335347{0}5ca0e6";
  static constexpr std::string_view KEY_UNLOCK_LEVEL = "9b4c31aa6172ae3daded6cb74ccd93ca";
  static constexpr std::string_view KEY_UNLOCK_LEVEL_COUNT = "fe482f9c05fb3170764a21aee6934f03";
  static constexpr std::string_view KEY_ORB_COUNT = "2a1d562f50d22b459fe2c808542eZ8a95";
  static constexpr std::string_view KEY_JUMP_COUNT = "__JumpCount__";
  static constexpr std::string_view KEY_HIT_WALL_COUNT = "__HitWallCount__";
  static constexpr std::string_view KEY_DEAD_COUNT = "__DeadCount__";
  static constexpr std::string_view KEY_ACHIEVEMENT = "__Ach";
  static constexpr std::string_view KEY_REVIEW_DONE = "__ReviewDone__";
  static constexpr std::string_view KEY_REVIEW_DECLINE = "__ReviewDecline__";
  static constexpr std::string_view KEY_REVIEW_LATER = "__ReviewLater__";
  static constexpr std::string_view KEY_NEW_GAME = "__Newgame__";
  static constexpr std::string_view KEY_NEW_SYS_CHECK = "5d60b3d1a8283cd6dbe8f477e336159c";
  static constexpr std::string_view KEY_UNLOCK_NEW_CHECK = "ca124dc43f16211f4448e174e6fe0937";
  static constexpr std::string_view KEY_VERSION_CHECK = "084d06275f7b7a126d5c9380{0}360d6c3e";
  static constexpr std::string_view KEY_FIRST_LOGIN_DATE = "845f06b3d5a942e0c54962901bdb0714";
  static constexpr std::string_view KEY_LOCAL_LAST_UPDATE = "81bb4abb3e50515a8ec30af44c116e50";
  static constexpr std::string_view KEY_LAST_SHOW_ADS_TIME = "49da3a566917d605a7372d37e2f42b7c";
  static constexpr std::string_view KEY_SKIP_ITEM_INFO_SHOW = "bfb115a9717415c38";
  static constexpr std::string_view KEY_CHECKPOINT_ITEM_INFO_SHOW = "78a1b585810ae31095a";
  static constexpr std::string_view KEY_LEVEL_TRY_TIME = "ec02c825da2c25bba0b7ce7a6298e2cc";   // one value for all levels
  static constexpr std::string_view KEY_LEVEL_TRY_COUNT = "11b310e138cfc14d866576c4c66651dc";  // one value for all levels
  static constexpr std::string_view KEY_NEW_AREA = "66f185ecab907cd0ab0214a3a01ed4c5";         // one value for all areas
  static constexpr std::string_view KEY_PREVIEW_MODE_FLAG = "preview_mode_flag";
  static constexpr std::string_view KEY_MY_LEVELS = "e8c5a5aea0d925dbe9ea133ba131bc6e";
  static constexpr std::string_view KEY_EDITING_LEVEL_KEY_NAME = "70d71208eabbd66de9ccb7c9c33dc794";
  static constexpr std::string_view KEY_COMPLETED_ONLINE_LEVELS = "7ba05c29c097f64199b10b0ae06e3870";
  static constexpr std::string_view KEY_DOWNLOADED_ONLINE_LEVELS = "c65b64d02d8881051cf96cb6e1754045";
  static constexpr std::string_view KEY_EDITOR_LEVEL_VERIFY = "vrfy_";
  static constexpr std::string_view KEY_ONLINE_LEVEL_RATED = "r_";
  static constexpr std::string_view KEY_ONLINE_LEVEL_DIFF_RATED = "rd_";
  static constexpr std::string_view KEY_USER_ID = "baafac10c461b60667cc82faeef6b";
  static constexpr std::string_view KEY_USER_NAME = "953d2005be8815b3afb6cf3620bc";
  static constexpr std::string_view KEY_USE_GRID_VIEW = "editor_use_grid_view";
  static constexpr std::string_view KEY_USE_SNAP_GRID = "editor_use_grid_snap";
  static constexpr std::string_view KEY_EDITOR_CAMERA = "editor_camera_status";
  static constexpr std::string_view KEY_BADGE_LEVEL_EDITOR_BTN = "btn_level_editor_new";
  static constexpr std::string_view KEY_CHECK_STATUS_LEVEL_EDITOR = "4bab4000f3b56ca628723ee78f201b3c";
  static constexpr std::string_view KEY_FORCE_OPEN_LEVEL_EDITOR = "a31862bcc35812e7f63a6654d28";
  // clang-format on

  static constexpr std::string_view kStoreFileName = "progress.sqlite";

  // --- Connection to the platform store ---
  /// Uses `store` from now on (the previous one is flushed and closed).
  static void Attach(std::unique_ptr<KeyValueStore> store);
  /// Opens kStoreFileName in `folder`. A file that is not a usable store is kept aside under a ".broken-" name
  /// and a fresh store is started; false (with a log line) only when no store could be opened at all.
  static bool OpenIn(const std::filesystem::path& folder);
  /// Flushes and closes the store; the next access opens the profile folder's store again.
  static void Close();
  /// A store is in use (opened or attached).
  static bool IsOpen();
  static bool Flush();
  /// The store in use; opens the profile folder's store on first use.
  static KeyValueStore& Store();
  static void SetGuardSalt(std::string salt);

  // --- Generic access (encrypt = the guarded form) ---
  static void SetString(std::string_view key, std::string_view data, bool encrypt);
  static std::string GetString(std::string_view key, std::string_view defaultValue, bool encrypt);
  static void SetInt(std::string_view key, int num, bool encrypt);
  static int GetInt(std::string_view key, int defaultValue, bool encrypt);
  static void SetFloat(std::string_view key, float val, bool encrypt);
  static float GetFloat(std::string_view key, float defaultValue, bool encrypt);
  static void SetBool(std::string_view key, bool val, bool encrypt);
  static bool GetBool(std::string_view key, bool defaultValue, bool encrypt);

  /// `key` with "{0}" replaced by `index`; logs "Tracking: " and the key.
  static std::string getKey(std::string_view key, long long index);
  static std::string getKey(std::string_view key) { return std::string(key); }
  static std::string GetLeveEditorKey(std::string_view key) { return "edt_" + std::string(key); }

  // --- Typed access ---
  static int getCurrentLevel();
  static void setCurrentLevel(int level);
  static int getCurrentMaxLevel();
  static void setCurrentMaxLevel(int level);
  static int getCurrentArea();
  static void setCurrentArea(int area);
  static float getTotalGameTime();
  static void setTotalGameTime(float time);
  /// `level` is the 1-based level number.
  static float getTimeByLevel(int level);
  static void setTimeByLevel(int level, float time);
  static int getTotalAttemptCountByLevel(int levelID);
  static void setTotalAttemptCountByLevel(int levelID, int count);
  static int getLevelAttemptCount(int level);
  static void setLevelAttemptCount(int level, int count);
  static bool getReviewDone();
  static void setReviewDone(bool done);
  static bool getReviewDecline();
  static void setReviewDecline(bool decline);
  static int getReviewLater();
  static void setReviewLater(int value);
  static bool getNewGameFlag();
  static void setNewGameFlag(bool isNew);
  static int getJumpCount();
  static void setJumpCount(int count);
  static int getHitWallCount();
  static void setHitWallCount(int count);
  static int getDeadCount();
  static void setDeadCount(int count);
  static bool getAchievementUnlock(std::string_view achieveId);
  static void setAchievementUnlock(std::string_view achieveId, bool unlocked);
  static int getNewSystemCheck();
  static void setNewSystemCheck(int value);
  static int getUnlockNewCheck();
  static void setUnlockNewCheck(int value);
  static int getUnlockLevelCount();
  static void setUnlockLevelCount(int count);
  static int getOrbCount();
  static void setOrbCount(int count);
  static std::string getFirstLoginDate();
  static void setFirstLoginDate(std::string_view date);
  static std::string getLastUpdateTime();
  static void setLastUpdateTime(std::string_view time);
  static bool getVersionCheckFlag(int versionCode);
  static void setVersionCheckFlag(int versionCode, bool flag);
  static int getPreviewModeShowFlag();
  static void setPreviewModeShowFlag(int flag);
  static bool isSkipItemInfoShowed();
  static void setSkipItemInfoShow(bool shown);
  static bool isCheckpointItemInfoShowed();
  static void setCheckpointItemInfoShow(bool shown);
  /// One value serves every level (the key has no placeholder).
  static float GetLevelTryTime(int level);
  static void SetLevelTryTime(int level, float time);
  static int GetLevelTryCount(int level);
  static void SetLevelTryCount(int level, int count);
  static std::string GetCurrentEditLevelId();
  static void SetCurrentEditLevelId(std::string_view levelId);
  static std::string GetUserId();
  static void SetUserId(std::string_view id);
  static std::string GetUserName();
  static void SetUserName(std::string_view name);
  static bool IsEditorLevelVerify(std::string_view levelId);
  static void SetEditorLevelVerify(std::string_view levelId, bool value);
  static bool IsOnlineLevelRated(std::string_view levelId);
  static void SetOnlineLevelRated(std::string_view levelId, bool value);
  static bool IsOnlineLevelDiffRated(std::string_view levelId);
  static void SetOnlineLevelDiffRated(std::string_view levelId, bool val);
  static std::string GetCompletedOnlineLevelString();
  static void SetCompletedOnlineLevelString(std::string_view str);

  // --- Unlocking and completion ---
  static bool isLevelUnlocked(int level);
  static void setLevelUnlocked(int level, bool isUnlocked);
  static void unlockLevel(int level) { setLevelUnlocked(level, true); }
  /// Area 0 is always unlocked.
  static bool isAreaUnlocked(int area);
  static void setAreaUnlock(int area, bool isUnlock);
  static void unlockArea(int area) { setAreaUnlock(area, true); }
  static int getLevelCompleted(int level);
  static void setLevelCompleted(int level, int unlock);
  static void setLevelCompletedString(std::string_view val);
  /// One value serves every area.
  static bool IsNewArea(int index);
  static void SetNewArea(int index, bool isNew);

  // --- Online bookkeeping (records in the stored encoding of the online level record) ---
  /// Malformed stored JSON throws nlohmann::json::parse_error to the caller.
  static bool IsCompletedOnlineLevel(std::string_view levelId);
  static nlohmann::ordered_json GetAllDownloadedOnlineLevels();
  static void AddDownloadOnlineLevel(const nlohmann::ordered_json& record);
  static bool IsDownloadOnlineLevel(std::string_view levelId, long long date);

  // --- Ad time ---
  static void setLastShowAdsTime(double time);
  static double getLastShowAdsTime();

 private:
  static void SetGuarded(std::string_view key, KeyValueStore::Value value);
  template <typename T>
  static T GetGuarded(std::string_view key, T defaultValue);
};

}  // namespace umb
