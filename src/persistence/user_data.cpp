/*
 * Converts the player's progress between the store, a flat list of key and text pairs, and a JSON
 * record. loadFromLocal fills the fields from the store and toDict turns them into texts; in the
 * other direction parseFromSnapShot checks a record through RecordReader and saveToLocal writes it
 * to the store. Neither parsing nor saving compares getMd5Check with buildMd5Check; that
 * comparison is left to the caller. A record without area marks is of the older form and takes a
 * second route in saveToLocal, through DataHelper.
 */
#include "persistence/user_data.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "persistence/data_helper.h"
#include "persistence/user_default.h"
#include "platform/log/debug.h"

namespace umb {
namespace {

using U = UserDefault;

struct Salts {
  std::string first{UserData::kDefaultFirstSalt};
  std::string second{UserData::kDefaultSecondSalt};
  Salts() {
    const char* a = std::getenv("UMB_CLOUD_SALT_1");
    const char* b = std::getenv("UMB_CLOUD_SALT_2");
    if (!a && !b) return;
    std::string fa = a ? a : first, fb = b ? b : second;
    if (!UserData::SetSalts(fa, fb)) Debug::Log("Cloud: UMB_CLOUD_SALT_1/2 must be 20 printable characters; built-in salts kept");
  }
};

Salts& CurrentSalts() {
  static Salts salts;
  return salts;
}

bool ValidSalt(std::string_view s) {
  if (s.size() != 20) return false;
  for (char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// Whole part toward zero as the check writes it; the parser lets only finite values of that range in.
long long Truncated(float v) {
  // 9.0e18 lies below the long long limit of about 9.22e18, so the cast stays in range; 3.7 gives
  // 3, -3.7 gives -3, and NaN or infinity gives 0.
  if (!std::isfinite(v) || std::fabs(v) >= 9.0e18f) return 0;
  return static_cast<long long>(v);
}

// ParseNumber refuses NaN and infinity, so such a value taken from the store would make a record
// that cannot be read back.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so "12x" parses as 12 with r.ptr
  // short of the end and is refused.
  auto r = std::from_chars(text.data(), end, out);
  if (r.ec != std::errc() || r.ptr != end) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out) && std::fabs(out) < 9.0e18f;
  return true;
}

// What each record key holds, for the reasons given to the player.
const char* Label(std::string_view key) {
  static const std::pair<const char*, const char*> labels[] = {
      {"1", "play time"},  {"2", "review done"}, {"4", "review later"},    {"5", "review declined"},
      {"6", "level count"}, {"10", "jumps"},      {"11", "wall hits"},       {"12", "deaths"},
      {"20", "highest level"}, {"21", "level unlocks"}, {"22", "unlock count"}, {"23", "orbs"},
      {"26", "area unlocks"}, {"100", "level times"}, {"300", "total attempts"}, {"301", "attempts"}};
  for (auto& [k, l] : labels)
    if (key == k) return l;
  return "value";
}

std::string Where(std::string_view key) { return "key " + std::string(key) + " (" + Label(key) + ")"; }

// Reads typed fields out of a record by key. Each reading method returns false on a fault, which
// lets calls be chained with &&, and Reason then tells what was wrong. The JSON object is held by
// reference and must outlive the reader.
class RecordReader {
 public:
  explicit RecordReader(const nlohmann::json& data) : _data(data) {}

  // Missing and null read as empty text; a number stands for its own text.
  bool Text(const char* key, std::string& out) {
    out.clear();
    if (!_data.contains(key) || _data[key].is_null()) return true;
    const auto& v = _data[key];
    if (v.is_string()) {
      out = v.get<std::string>();
      return true;
    }
    if (v.is_number()) {
      out = v.dump();
      return true;
    }
    return Fail(Where(key) + " holds no text");
  }

  template <typename T>
  bool Number(const char* key, T& out) {
    std::string text;
    if (!Text(key, text)) return false;
    // Missing or empty text leaves zero, so a counter that a record lacks reads as 0 without a
    // fault.
    out = 0;
    if (text.empty()) return true;
    if (!ParseNumber(text, out)) return Fail(Where(key) + " is not a number: \"" + Shorten(text) + "\"");
    return true;
  }

  // "v;v;...;" with exactly `count` values.
  template <typename T>
  bool Exact(const char* key, int count, std::vector<T>& out) {
    std::string text;
    if (!Text(key, text)) return false;
    if (text.empty()) return Fail(Where(key) + " is missing");
    // The closing semicolon would give Split one empty part too many: "5;7;" becomes "5;7" and so
    // two parts. Empty parts inside the list are kept, so "5;;7" counts as three and fails as a
    // number instead of moving later levels forward.
    if (text.back() == ';') text.pop_back();
    auto parts = Split(text, true);
    if (static_cast<int>(parts.size()) != count)
      return Fail(Where(key) + " has " + std::to_string(parts.size()) + " entries, " + std::to_string(count) +
                  " expected");
    return Values(key, parts, out);
  }

  // At most `count` values; fewer are filled from elsewhere by the writer to the store.
  bool AtMost(const char* key, int count, std::vector<int>& out) {
    std::string text;
    if (!Text(key, text)) return false;
    out.clear();
    if (text.empty()) return true;
    auto parts = Split(text, false);
    if (static_cast<int>(parts.size()) > count)
      return Fail(Where(key) + " has " + std::to_string(parts.size()) + " entries, at most " +
                  std::to_string(count) + " expected");
    return Values(key, parts, out);
  }

  // A text shorter than maxLength is accepted; saveToLocal then sets just the positions it has.
  bool Flags(const char* key, std::size_t maxLength, std::string& out) {
    if (!Text(key, out)) return false;
    if (out.size() > maxLength)
      return Fail(Where(key) + " has " + std::to_string(out.size()) + " marks, at most " + std::to_string(maxLength) +
                  " expected");
    for (char c : out)
      if (c != '0' && c != '1') return Fail(Where(key) + " may hold only 0 and 1");
    return true;
  }

  bool Fail(std::string reason) {
    if (_reason.empty()) _reason = std::move(reason);
    return false;
  }
  const std::string& Reason() const { return _reason; }

 private:
  static std::vector<std::string> Split(const std::string& text, bool keepEmpty) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (true) {
      std::size_t semi = text.find(';', pos);
      std::string part = text.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
      if (keepEmpty || !part.empty()) parts.push_back(part);
      if (semi == std::string::npos) break;
      pos = semi + 1;
    }
    return parts;
  }
  template <typename T>
  bool Values(const char* key, const std::vector<std::string>& parts, std::vector<T>& out) {
    out.assign(parts.size(), T{});
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (!ParseNumber(parts[i], out[i]))
        return Fail(Where(key) + " entry " + std::to_string(i) + " is not a number: \"" + Shorten(parts[i]) + "\"");
    return true;
  }
  static std::string Shorten(const std::string& s) { return s.size() > 24 ? s.substr(0, 24) + "..." : s; }

  const nlohmann::json& _data;
  std::string _reason;
};

template <typename T>
std::string Joined(const std::vector<T>& values) {
  std::string out;
  for (T v : values) {
    if constexpr (std::is_floating_point_v<T>)
      out += UserData::FloatText(v);
    else
      out += std::to_string(v);
    out += ';';
  }
  return out;
}

}  // namespace

bool UserData::SetSalts(std::string_view first, std::string_view second) {
  if (!ValidSalt(first) || !ValidSalt(second)) return false;
  CurrentSalts().first = first;
  CurrentSalts().second = second;
  return true;
}

std::string UserData::FloatText(float value) {
  char buf[64];
  // Fixed format without a precision writes the fewest digits that read back exactly, with no
  // exponent and no regard to the locale: 0.1f gives "0.1". The longest float in this form, with
  // its sign, is under 64 characters.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

void UserData::loadFromLocal() {
  nLevel = kLevelCount;
  gameTime = Finite(U::getTotalGameTime());
  totalAttemptArr.assign(kLevelCount, 0);
  attemptArr.assign(kLevelCount, 0);
  levelTime.assign(kLevelCount, 0);
  levelUnlockStr.clear();
  for (int level = 0; level < kLevelCount; ++level) {
    totalAttemptArr[level] = U::getTotalAttemptCountByLevel(level);
    attemptArr[level] = U::getLevelAttemptCount(level);
    // Level index n keeps its time under number n + 1.
    levelTime[level] = Finite(U::getTimeByLevel(level + 1));
    levelUnlockStr += U::isLevelUnlocked(level) ? '1' : '0';
  }
  // Area 0 counts as unlocked without an entry, so this text starts with 1 and has kAreaCount
  // marks; a record loaded here is thus not taken for the older form.
  areaUnlockStr.clear();
  for (int area = 0; area < kAreaCount; ++area) areaUnlockStr += U::isAreaUnlocked(area) ? '1' : '0';
  reviewDone = U::getReviewDone() ? 1 : 0;
  reviewLater = U::getReviewLater();
  reviewNever = U::getReviewDecline() ? 1 : 0;
  jumpCount = U::getJumpCount();
  wallCount = U::getHitWallCount();
  deadCount = U::getDeadCount();
  currMaxLevel = U::getCurrentMaxLevel();
  unlockLevelCount = U::getUnlockLevelCount();
  skipItemCount = U::getOrbCount();
  lastUpdateTime = U::getLastUpdateTime();
  md5.clear();
}

bool UserData::saveToLocal() const {
  U::setTotalGameTime(gameTime);
  U::setReviewDone(reviewDone != 0);
  U::setReviewLater(reviewLater);
  U::setReviewDecline(reviewNever != 0);
  U::setJumpCount(jumpCount);
  U::setHitWallCount(wallCount);
  U::setDeadCount(deadCount);
  U::setCurrentMaxLevel(currMaxLevel);
  U::setUnlockLevelCount(unlockLevelCount);
  U::setOrbCount(skipItemCount);
  if (!IsOlderForm()) {
    for (std::size_t i = 0; i < levelUnlockStr.size(); ++i) U::setLevelUnlocked(static_cast<int>(i), levelUnlockStr[i] == '1');
    for (std::size_t i = 0; i < areaUnlockStr.size(); ++i) U::setAreaUnlock(static_cast<int>(i), areaUnlockStr[i] == '1');
  } else {
    // In the older form the same text lists completed levels. Clearing the flag makes
    // convertOldData derive the unlocks from it at the end, even on a store that was converted
    // before.
    U::setLevelCompletedString(levelUnlockStr);
    U::setVersionCheckFlag(DataHelper::VERSION_CHECK_NEW_LEVEL_SYSTEM, false);
  }
  // Positions past the end of an array give 0, so all kLevelCount levels are written and values of
  // the replaced progress do not linger.
  auto at = [](const auto& arr, int i) { return i < static_cast<int>(arr.size()) ? arr[i] : 0; };
  for (int level = 0; level < kLevelCount; ++level) {
    U::setTimeByLevel(level + 1, at(levelTime, level));
    U::setTotalAttemptCountByLevel(level, at(totalAttemptArr, level));
    // A level missing from the attempt list takes its total instead: with two attempt values in
    // the record, levels 2 to 99 get their totals.
    int attempts = level < static_cast<int>(attemptArr.size()) ? attemptArr[level] : at(totalAttemptArr, level);
    U::setLevelAttemptCount(level, attempts);
  }
  // Has to follow the writes above, because the conversion reads the highest level, the unlock
  // count and the completion text from the store.
  if (IsOlderForm()) DataHelper::Instance().convertOldData();
  return U::Flush();
}

std::string UserData::parseFromSnapShot(const nlohmann::json& data) {
  *this = UserData{};
  if (!data.is_object()) return "the record is not an object";
  RecordReader r(data);
  // The level count comes early because the Exact and AtMost calls below use it as the expected
  // length; a missing key 6 reads as 0 and is refused.
  bool ok = r.Text("0", lastUpdateTime) && r.Text("3", md5) && r.Number("6", nLevel);
  if (ok && nLevel != kLevelCount)
    ok = r.Fail("key 6 (level count) is " + std::to_string(nLevel) + ", " + std::to_string(kLevelCount) + " expected");
  ok = ok && r.Number("1", gameTime) && r.Number("2", reviewDone) && r.Number("4", reviewLater) &&
       r.Number("5", reviewNever) && r.Number("10", jumpCount) && r.Number("11", wallCount) &&
       r.Number("12", deadCount) && r.Number("20", currMaxLevel) && r.Number("22", unlockLevelCount) &&
       r.Number("23", skipItemCount) && r.Flags("21", kLevelCount, levelUnlockStr) &&
       r.Flags("26", kAreaCount, areaUnlockStr) && r.Exact("100", nLevel, levelTime) &&
       r.Exact("300", nLevel, totalAttemptArr) && r.AtMost("301", nLevel, attemptArr);
  if (ok) return {};
  // Fields read before the fault are cleared again, so no half-read record remains.
  std::string reason = r.Reason();
  *this = UserData{};
  return reason;
}

UserData::Dict UserData::toDict() const {
  return {{"0", ""},
          {"1", FloatText(gameTime)},
          {"2", std::to_string(reviewDone)},
          {"3", ""},
          {"4", std::to_string(reviewLater)},
          {"5", std::to_string(reviewNever)},
          {"6", std::to_string(nLevel)},
          {"10", std::to_string(jumpCount)},
          {"11", std::to_string(wallCount)},
          {"12", std::to_string(deadCount)},
          {"20", std::to_string(currMaxLevel)},
          {"21", levelUnlockStr},
          {"22", std::to_string(unlockLevelCount)},
          {"23", std::to_string(skipItemCount)},
          {"26", areaUnlockStr},
          {"100", Joined(levelTime)},
          {"300", Joined(totalAttemptArr)},
          {"301", Joined(attemptArr)}};
}

// The order of the fields and their text form are part of the check: changing either gives
// existing records another check. The update time is not counted, so two records of equal progress
// get the same digest.
std::string UserData::buildMd5Check() const {
  std::string text;
  auto at = [](const auto& arr, int i) { return i < static_cast<int>(arr.size()) ? arr[i] : 0; };
  for (int i = 0; i < nLevel; ++i) text += std::to_string(at(totalAttemptArr, i));
  // Just the whole part counts: 12.93 goes in as 12, so a change in the fraction does not alter
  // the check.
  for (int i = 0; i < nLevel; ++i) text += std::to_string(Truncated(at(levelTime, i)));
  text += std::to_string(skipItemCount) + std::to_string(unlockLevelCount);
  text += levelUnlockStr;
  for (int v : {currMaxLevel, deadCount, wallCount, jumpCount, reviewNever, reviewLater, reviewDone})
    text += std::to_string(v);
  text += std::to_string(Truncated(gameTime));
  text += areaUnlockStr;
  // Taken at its own length, without the zero padding used for the arrays above, so a shorter list
  // of an older record adds just what it holds.
  for (int v : attemptArr) text += std::to_string(v);

  const Salts& salts = CurrentSalts();
  std::string message = salts.first + text + salts.second;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(message.data(), message.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

int UserData::LevelsDone() const {
  int n = 0;
  for (float t : levelTime) n += t > 0;
  return n;
}

int UserData::BestArea() const {
  int best = 0;
  // The last mark wins and gaps are allowed: "110100" gives 3.
  for (std::size_t i = 0; i < areaUnlockStr.size(); ++i)
    if (areaUnlockStr[i] == '1') best = static_cast<int>(i);
  return best;
}

}  // namespace umb
