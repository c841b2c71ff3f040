/*
 * Stores the player's progress and settings as key and value pairs behind static accessors, with
 * one store and one salt shared by the whole process. Typed accessors build a key and go through
 * the generic ones or straight to the store. The generic ones take either the guarded route, where
 * StoreGuard's check is written with the value and tested on reading, or the plain route. Store
 * opens the profile's file on first use, though OpenIn or Attach can choose the store beforehand.
 * A guarded value that is missing or fails its check reads as the default.
 */
#include "persistence/user_default.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "persistence/store_guard.h"
#include "platform/files/data_folder.h"
#include "platform/log/debug.h"

namespace umb {
namespace {

struct State {
  std::unique_ptr<KeyValueStore> store;
  std::string salt;
  State() {
    const char* env = std::getenv("UMB_GUARD_SALT");
    // An empty variable counts as unset. Entries guarded under one salt read as defaults under
    // another, so the salt has to stay the same for the life of a save.
    salt = env && *env ? std::string(env) : std::string(StoreGuard::kDefaultSalt);
  }
};

State& S() {
  static State state;
  return state;
}

std::string Idx(long long i) { return std::to_string(i); }

}  // namespace

// --- Connection ---

void UserDefault::Attach(std::unique_ptr<KeyValueStore> store) {
  // Close flushes the former store before it is replaced; passing null leaves none attached, and
  // the next call to Store opens one.
  Close();
  S().store = std::move(store);
}

// Replaces the attached store after the new one has been opened, so on failure the former store
// stays in use. A folder that is not usable fails without an attempt to open the file.
bool UserDefault::OpenIn(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  DataFolder dir(folder);
  fs::path file = folder / std::string(kStoreFileName);
  std::string error;
  bool broken = false;
  auto store = dir.IsUsable() ? KeyValueStore::Open(file, &error, &broken) : nullptr;
  // Damage alone leads to renaming; a file that cannot be opened for another reason stays where it
  // is and OpenIn fails.
  if (!store && broken) {
    // Keep the damaged save for inspection and go on with a fresh one rather than refuse to start.
    std::string aside = file.string() + ".broken-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    fs::rename(file, aside, ec);
    // The -wal and -shm companions, as SQLite names them, belong to the damaged file; left behind,
    // they would lie beside the fresh store under the names of its own.
    for (const char* suffix : {"-wal", "-shm"})
      if (fs::exists(file.string() + suffix, ec)) fs::rename(file.string() + suffix, aside + suffix, ec);
    Debug::Log("UserDefault: progress store " + file.string() + " is damaged (" + error + "); kept as " + aside);
    store = KeyValueStore::Open(file, &error);
  }
  if (!store) {
    Debug::Log("UserDefault: cannot open progress store " + file.string() + ": " + error);
    return false;
  }
  Attach(std::move(store));
  return true;
}

void UserDefault::Close() {
  auto& s = S();
  if (s.store) s.store->Flush();
  s.store.reset();
}

bool UserDefault::IsOpen() { return S().store != nullptr; }

// Goes through Store, so a flush after Close opens the profile's store again.
bool UserDefault::Flush() { return Store().Flush(); }

KeyValueStore& UserDefault::Store() {
  auto& s = S();
  // OpenIn fills s.store through Attach, as both use the same State. When it fails, the memory
  // store takes the place and stays for later calls, so the disk is not tried again until OpenIn,
  // Attach or Close is called.
  if (!s.store && !OpenIn(DataFolder::Profile().Root())) {
    Debug::Log("UserDefault: progress is kept in memory only and will be lost when the game ends");
    s.store = KeyValueStore::Open(":memory:");
  }
  return *s.store;
}

void UserDefault::SetGuardSalt(std::string salt) { S().salt = std::move(salt); }

// --- Generic access ---

void UserDefault::SetGuarded(std::string_view key, KeyValueStore::Value value) {
  // The check covers the key and the type, so an entry has to be written under the very key and
  // type it is read with.
  std::string check = StoreGuard::Check(S().salt, key, value);
  Store().SetChecked(key, std::move(value), std::move(check));
}

template <typename T>
T UserDefault::GetGuarded(std::string_view key, T defaultValue) {
  // A missing entry, a missing or wrong check and a value of another type all end in the default;
  // a plain entry under a guarded key therefore reads as if it were absent.
  auto entry = Store().GetEntry(key);
  if (!entry || !StoreGuard::Matches(S().salt, key, *entry)) return defaultValue;
  auto* v = std::get_if<T>(&entry->value);
  return v ? *v : defaultValue;
}

void UserDefault::SetString(std::string_view key, std::string_view data, bool encrypt) {
  // `encrypt` selects the guarded route: the value is handed to the store unaltered, together with
  // a check. That route returns before the Flush below, while a plain value is flushed at once.
  if (encrypt) return SetGuarded(key, std::string(data));
  Store().SetString(key, data);
  Store().Flush();
}

std::string UserDefault::GetString(std::string_view key, std::string_view defaultValue, bool encrypt) {
  if (encrypt) return GetGuarded<std::string>(key, std::string(defaultValue));
  return Store().GetString(key, defaultValue);
}

void UserDefault::SetInt(std::string_view key, int num, bool encrypt) {
  if (encrypt) return SetGuarded(key, num);
  Store().SetInt(key, num);
  Store().Flush();
}

int UserDefault::GetInt(std::string_view key, int defaultValue, bool encrypt) {
  if (encrypt) return GetGuarded<int>(key, defaultValue);
  return Store().GetInt(key, defaultValue);
}

void UserDefault::SetFloat(std::string_view key, float val, bool encrypt) {
  if (encrypt) return SetGuarded(key, val);
  Store().SetFloat(key, val);
  Store().Flush();
}

float UserDefault::GetFloat(std::string_view key, float defaultValue, bool encrypt) {
  if (encrypt) return GetGuarded<float>(key, defaultValue);
  return Store().GetFloat(key, defaultValue);
}

void UserDefault::SetBool(std::string_view key, bool val, bool encrypt) { SetInt(key, val ? 1 : 0, encrypt); }
bool UserDefault::GetBool(std::string_view key, bool defaultValue, bool encrypt) {
  return GetInt(key, defaultValue ? 1 : 0, encrypt) != 0;
}

std::string UserDefault::getKey(std::string_view key, long long index) {
  std::string out(key);
  // The first {0} gives way to the index: "time_{0}" with 7 becomes "time_7". A key without the
  // placeholder comes back unchanged, so each index would share one entry.
  if (auto pos = out.find("{0}"); pos != std::string::npos) out.replace(pos, 3, Idx(index));
  Debug::LogDebug("Tracking: " + out);
  return out;
}

// --- Typed access ---

int UserDefault::getCurrentLevel() { return GetInt(KEY_CURRENT_LEVEL, -1, true); }
void UserDefault::setCurrentLevel(int level) { SetInt(KEY_CURRENT_LEVEL, level, true); }
int UserDefault::getCurrentMaxLevel() { return GetInt(KEY_CURRENT_MAX_LEVEL, 0, true); }
void UserDefault::setCurrentMaxLevel(int level) { SetInt(KEY_CURRENT_MAX_LEVEL, level, true); }
int UserDefault::getCurrentArea() { return GetInt(KEY_CURRENT_PAGE, 0, true); }
void UserDefault::setCurrentArea(int area) { SetInt(KEY_CURRENT_PAGE, area, true); }
float UserDefault::getTotalGameTime() { return GetFloat(KEY_GAME_TIME, 0, true); }
void UserDefault::setTotalGameTime(float time) { SetFloat(KEY_GAME_TIME, time, true); }

// `level` is a number from 1 here: callers such as loadFromLocal pass index + 1, while the attempt
// and unlock accessors take the index itself.
float UserDefault::getTimeByLevel(int level) { return GetFloat(getKey(KEY_LEVEL_TIME, level), 0, true); }
void UserDefault::setTimeByLevel(int level, float time) {
  Debug::LogDebug("set time for level " + Idx(level));
  SetFloat(getKey(KEY_LEVEL_TIME, level), time, true);
}
int UserDefault::getTotalAttemptCountByLevel(int levelID) {
  return GetInt(getKey(KEY_LEVEL_TOTAL_ATTEMPT_COUNT, levelID), 0, true);
}
void UserDefault::setTotalAttemptCountByLevel(int levelID, int count) {
  SetInt(getKey(KEY_LEVEL_TOTAL_ATTEMPT_COUNT, levelID), count, true);
}
int UserDefault::getLevelAttemptCount(int level) { return GetInt(getKey(KEY_LEVEL_ATTEMP_COUNT, level), 0, true); }
void UserDefault::setLevelAttemptCount(int level, int count) {
  SetInt(getKey(KEY_LEVEL_ATTEMP_COUNT, level), count, true);
}

bool UserDefault::getReviewDone() { return GetInt(KEY_REVIEW_DONE, 0, true) == 1; }
void UserDefault::setReviewDone(bool done) { SetBool(KEY_REVIEW_DONE, done, true); }
bool UserDefault::getReviewDecline() { return GetInt(KEY_REVIEW_DECLINE, 0, true) == 1; }
void UserDefault::setReviewDecline(bool decline) { SetBool(KEY_REVIEW_DECLINE, decline, true); }
int UserDefault::getReviewLater() { return GetInt(KEY_REVIEW_LATER, 0, true); }
void UserDefault::setReviewLater(int value) { SetInt(KEY_REVIEW_LATER, value, true); }
// The default is 1, so a store without this entry, or with one that fails its check, reports a new
// game.
bool UserDefault::getNewGameFlag() { return GetInt(KEY_NEW_GAME, 1, true) == 1; }
void UserDefault::setNewGameFlag(bool isNew) { SetBool(KEY_NEW_GAME, isNew, true); }

int UserDefault::getJumpCount() { return GetInt(KEY_JUMP_COUNT, 0, true); }
void UserDefault::setJumpCount(int count) { SetInt(KEY_JUMP_COUNT, count, true); }
int UserDefault::getHitWallCount() { return GetInt(KEY_HIT_WALL_COUNT, 0, true); }
void UserDefault::setHitWallCount(int count) { SetInt(KEY_HIT_WALL_COUNT, count, true); }
int UserDefault::getDeadCount() { return GetInt(KEY_DEAD_COUNT, 0, true); }
void UserDefault::setDeadCount(int count) { SetInt(KEY_DEAD_COUNT, count, true); }
bool UserDefault::getAchievementUnlock(std::string_view achieveId) {
  return GetInt(std::string(KEY_ACHIEVEMENT) + std::string(achieveId), 0, true) == 1;
}
void UserDefault::setAchievementUnlock(std::string_view achieveId, bool unlocked) {
  SetBool(std::string(KEY_ACHIEVEMENT) + std::string(achieveId), unlocked, true);
}

int UserDefault::getNewSystemCheck() { return GetInt(KEY_NEW_SYS_CHECK, 0, true); }
void UserDefault::setNewSystemCheck(int value) { SetInt(KEY_NEW_SYS_CHECK, value, true); }
int UserDefault::getUnlockNewCheck() { return GetInt(KEY_UNLOCK_NEW_CHECK, 0, true); }
void UserDefault::setUnlockNewCheck(int value) { SetInt(KEY_UNLOCK_NEW_CHECK, value, true); }
// Without an entry the allowance is 2, which UnlockByOldProgress uses as the number of unfinished
// levels that may be open at once.
int UserDefault::getUnlockLevelCount() { return GetInt(KEY_UNLOCK_LEVEL_COUNT, 2, true); }
void UserDefault::setUnlockLevelCount(int count) { SetInt(KEY_UNLOCK_LEVEL_COUNT, count, true); }
int UserDefault::getOrbCount() { return GetInt(KEY_ORB_COUNT, 0, true); }
void UserDefault::setOrbCount(int count) { SetInt(KEY_ORB_COUNT, count, true); }
std::string UserDefault::getFirstLoginDate() { return GetString(KEY_FIRST_LOGIN_DATE, "", true); }
void UserDefault::setFirstLoginDate(std::string_view date) { SetString(KEY_FIRST_LOGIN_DATE, date, true); }
std::string UserDefault::getLastUpdateTime() { return GetString(KEY_LOCAL_LAST_UPDATE, "", true); }
void UserDefault::setLastUpdateTime(std::string_view time) { SetString(KEY_LOCAL_LAST_UPDATE, time, true); }

// Kept on the plain route, so these marks stay readable after a change of salt, and each write is
// flushed at once.
bool UserDefault::getVersionCheckFlag(int versionCode) {
  return GetInt(getKey(KEY_VERSION_CHECK, versionCode), 0, false) != 0;
}
void UserDefault::setVersionCheckFlag(int versionCode, bool flag) {
  SetBool(getKey(KEY_VERSION_CHECK, versionCode), flag, false);
}

// The "not flushed" plain values go to the store directly and reach the disk with the next flush.
int UserDefault::getPreviewModeShowFlag() { return Store().GetInt(KEY_PREVIEW_MODE_FLAG, 1); }
void UserDefault::setPreviewModeShowFlag(int flag) { Store().SetInt(KEY_PREVIEW_MODE_FLAG, flag); }
bool UserDefault::isSkipItemInfoShowed() { return Store().GetInt(KEY_SKIP_ITEM_INFO_SHOW, 0) == 1; }
void UserDefault::setSkipItemInfoShow(bool shown) { Store().SetInt(KEY_SKIP_ITEM_INFO_SHOW, shown ? 1 : 0); }
bool UserDefault::isCheckpointItemInfoShowed() { return Store().GetInt(KEY_CHECKPOINT_ITEM_INFO_SHOW, 0) == 1; }
void UserDefault::setCheckpointItemInfoShow(bool shown) {
  Store().SetInt(KEY_CHECKPOINT_ITEM_INFO_SHOW, shown ? 1 : 0);
}
float UserDefault::GetLevelTryTime(int level) { return Store().GetFloat(getKey(KEY_LEVEL_TRY_TIME, level), 0); }
void UserDefault::SetLevelTryTime(int level, float time) { Store().SetFloat(getKey(KEY_LEVEL_TRY_TIME, level), time); }
int UserDefault::GetLevelTryCount(int level) { return Store().GetInt(getKey(KEY_LEVEL_TRY_COUNT, level), 0); }
void UserDefault::SetLevelTryCount(int level, int count) { Store().SetInt(getKey(KEY_LEVEL_TRY_COUNT, level), count); }

std::string UserDefault::GetCurrentEditLevelId() { return GetString(KEY_EDITING_LEVEL_KEY_NAME, "", false); }
void UserDefault::SetCurrentEditLevelId(std::string_view levelId) {
  SetString(KEY_EDITING_LEVEL_KEY_NAME, levelId, false);
}
std::string UserDefault::GetUserId() { return GetString(KEY_USER_ID, "", true); }
void UserDefault::SetUserId(std::string_view id) { SetString(KEY_USER_ID, id, true); }
std::string UserDefault::GetUserName() { return GetString(KEY_USER_NAME, "", true); }
void UserDefault::SetUserName(std::string_view name) { SetString(KEY_USER_NAME, name, true); }

bool UserDefault::IsEditorLevelVerify(std::string_view levelId) {
  return GetBool(std::string(KEY_EDITOR_LEVEL_VERIFY) + std::string(levelId), false, true);
}
void UserDefault::SetEditorLevelVerify(std::string_view levelId, bool value) {
  SetBool(std::string(KEY_EDITOR_LEVEL_VERIFY) + std::string(levelId), value, true);
}
bool UserDefault::IsOnlineLevelRated(std::string_view levelId) {
  return GetBool(std::string(KEY_ONLINE_LEVEL_RATED) + std::string(levelId), false, false);
}
void UserDefault::SetOnlineLevelRated(std::string_view levelId, bool value) {
  SetBool(std::string(KEY_ONLINE_LEVEL_RATED) + std::string(levelId), value, false);
}
bool UserDefault::IsOnlineLevelDiffRated(std::string_view levelId) {
  return GetBool(std::string(KEY_ONLINE_LEVEL_DIFF_RATED) + std::string(levelId), false, false);
}
void UserDefault::SetOnlineLevelDiffRated(std::string_view levelId, bool val) {
  SetBool(std::string(KEY_ONLINE_LEVEL_DIFF_RATED) + std::string(levelId), val, false);
}
std::string UserDefault::GetCompletedOnlineLevelString() { return GetString(KEY_COMPLETED_ONLINE_LEVELS, "[]", true); }
// `str` has to be valid JSON, because IsCompletedOnlineLevel parses it with exceptions on; list
// elements that are not strings are skipped there.
void UserDefault::SetCompletedOnlineLevelString(std::string_view str) {
  SetString(KEY_COMPLETED_ONLINE_LEVELS, str, true);
}

// --- Unlocking and completion ---

bool UserDefault::isLevelUnlocked(int level) { return GetInt(getKey(KEY_LEVEL_UNLOCK, level), 0, true) == 1; }
void UserDefault::setLevelUnlocked(int level, bool isUnlocked) {
  SetBool(getKey(KEY_LEVEL_UNLOCK, level), isUnlocked, true);
}
bool UserDefault::isAreaUnlocked(int area) {
  // Area 0 is open whatever is stored, so setAreaUnlock(0, false) does not lock it.
  return area == 0 || GetInt(getKey(KEY_AREA_UNLOCK, area), 0, true) != 0;
}
void UserDefault::setAreaUnlock(int area, bool isUnlock) { SetBool(getKey(KEY_AREA_UNLOCK, area), isUnlock, true); }

// Completion is one text with a mark per level under KEY_UNLOCK_LEVEL, separate from the per-level
// entries under KEY_LEVEL_UNLOCK that isLevelUnlocked reads. In "1101" level 2 gives 0, and so
// does level 9, which lies past the end.
int UserDefault::getLevelCompleted(int level) {
  std::string s = GetString(KEY_UNLOCK_LEVEL, "", true);
  if (level < 0 || static_cast<std::size_t>(level) >= s.size()) return 0;
  int digit = s[static_cast<std::size_t>(level)] == '1' ? 1 : 0;
  Debug::Log("Level " + Idx(level) + " - Completed: " + Idx(digit));
  return digit;
}

void UserDefault::setLevelCompleted(int level, int unlock) {
  if (level < 0) return;  // no position to write
  std::string s = GetString(KEY_UNLOCK_LEVEL, "", true);
  // The gap up to `level` is filled with zeros: "1" with level 3 becomes "1000" and then "1001".
  // The whole text is rewritten with a new check on each call.
  if (s.size() < static_cast<std::size_t>(level) + 1) s.resize(static_cast<std::size_t>(level) + 1, '0');
  s[static_cast<std::size_t>(level)] = unlock ? '1' : '0';
  SetString(KEY_UNLOCK_LEVEL, s, true);
}

void UserDefault::setLevelCompletedString(std::string_view val) { SetString(KEY_UNLOCK_LEVEL, val, true); }

// The stored number is inverted, 0 for new and 1 for no longer new, so an area without an entry
// counts as new.
bool UserDefault::IsNewArea(int index) { return Store().GetInt(getKey(KEY_NEW_AREA, index), 0) == 0; }
void UserDefault::SetNewArea(int index, bool isNew) { Store().SetInt(getKey(KEY_NEW_AREA, index), isNew ? 0 : 1); }

// --- Online bookkeeping ---

bool UserDefault::IsCompletedOnlineLevel(std::string_view levelId) {
  auto list = nlohmann::json::parse(GetCompletedOnlineLevelString());
  if (!list.is_array()) return false;
  for (auto& e : list)
    if (e.is_string() && e.get_ref<const std::string&>() == levelId) return true;
  return false;
}

// ordered_json keeps the members of each record in the order they were stored, so rewriting the
// list does not reorder them. Text that parses to something other than an array gives an empty
// list.
nlohmann::ordered_json UserDefault::GetAllDownloadedOnlineLevels() {
  auto list = nlohmann::ordered_json::parse(GetString(KEY_DOWNLOADED_ONLINE_LEVELS, "[]", true));
  return list.is_array() ? list : nlohmann::ordered_json::array();
}

void UserDefault::AddDownloadOnlineLevel(const nlohmann::ordered_json& record) {
  auto list = GetAllDownloadedOnlineLevels();
  auto id = record.contains("id") ? record["id"] : nlohmann::ordered_json();
  // Leaves one entry for this id: former ones are dropped and the new record goes to the end, so
  // adding a to [a, b] gives [b, a]. Without an id the record is compared as null, and stored
  // records lacking the member are kept.
  nlohmann::ordered_json kept = nlohmann::ordered_json::array();
  for (auto& e : list)
    if (!(e.is_object() && e.contains("id") && e["id"] == id)) kept.push_back(e);
  kept.push_back(record);
  SetString(KEY_DOWNLOADED_ONLINE_LEVELS, kept.dump(), true);
}

bool UserDefault::IsDownloadOnlineLevel(std::string_view levelId, long long date) {
  // The first entry with the id decides. A stored date of 100 satisfies a request for 90 or 100
  // but not for 120; an entry without a numeric date counts as 0.
  for (auto& e : GetAllDownloadedOnlineLevels()) {
    if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || e["id"].get_ref<const std::string&>() != levelId)
      continue;
    double stored = e.contains("date") && e["date"].is_number() ? e["date"].get<double>() : 0.0;
    return stored >= static_cast<double>(date);
  }
  return false;
}

// --- Ad time ---

void UserDefault::setLastShowAdsTime(double time) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, time);  // shortest text that reads back exactly
  // A failed conversion stores an empty text, which getLastShowAdsTime reports and reads as 0. The
  // value goes straight to the store and waits for a later flush.
  Store().SetString(KEY_LAST_SHOW_ADS_TIME, std::string_view(buf, ec == std::errc() ? end - buf : 0));
}

double UserDefault::getLastShowAdsTime() {
  std::string str = Store().GetString(KEY_LAST_SHOW_ADS_TIME, "0");
  auto b = str.find_first_not_of(" \t\r\n");
  auto e = str.find_last_not_of(" \t\r\n");
  std::string_view t = b == std::string::npos ? std::string_view() : std::string_view(str).substr(b, e - b + 1);
  // from_chars does not accept a leading plus sign, so one is taken off: "+5" reads as 5.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text must be a number: "12abc" stops early, is logged and gives 0.
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) {
    std::string why = t.empty() ? "empty text" : ec == std::errc::result_out_of_range ? "number out of range"
                                                                                       : "not a number";
    Debug::Log("GetLastShowAdsTime:str=" + str + " - error: " + why);
    return 0;
  }
  return value;
}

}  // namespace umb
