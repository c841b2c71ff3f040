/*
 * Keeps the list of own-level records in the player's settings as compressed JSON and converts
 * their times between calendar fields and 100 ns ticks. LoadList unpacks the stored text and hands
 * each element to Parse; SaveList goes the other way through ToJson and replaces the whole stored
 * list. Both time conversions count days in 400-year eras that start on 1 March, so they have to
 * be changed together.
 */
#include "editor/levels/my_level_model.h"

#include "core/common_utils.h"
#include "level/encode_utils.h"
#include "persistence/user_default.h"

namespace umb {

namespace {
// Days from 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the very end of a year. 0001-01-01 becomes day 306 of year 0, and the final subtraction of 306
  // makes it day 0.
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // eras start on 0000-03-01, 306 days before 0001-01-01
}
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;

std::int64_t Int64Of(const nlohmann::ordered_json& v) {
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
  return 0;
}
}  // namespace

std::int64_t MyLevelModel::ToTicks(const LocalDateTime& t) {
  std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
  std::int64_t secs = t.hour * 3600 + t.minute * 60 + t.second;
  // One day, one second and 500 ms after 0001-01-01 give 864,000,000,000 + 10,000,000 + 5,000,000
  // ticks.
  return days * kTicksPerDay + secs * kTicksPerSecond + static_cast<std::int64_t>(t.millisecond) * 10'000;
}

LocalDateTime MyLevelModel::FromTicks(std::int64_t ticks) {
  LocalDateTime t;
  // Negative ticks are clamped, so the earliest result is 0001-01-01 00:00.
  if (ticks < 0) ticks = 0;
  std::int64_t days = ticks / kTicksPerDay, rest = ticks % kTicksPerDay;
  // Inverse of DaysFromCivil (Howard Hinnant's civil_from_days on the same shift).
  std::int64_t z = days + 306;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days passed so far. For the last day of an era, 146096, this
  // gives (146096 - 100 + 4 - 1) / 365 = 399; a plain division by 365 would give 400.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(y + (t.month <= 2));
  std::int64_t secs = rest / kTicksPerSecond;
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  // Ticks below a millisecond are dropped, so a round trip through ToTicks can come back up to
  // 9,999 ticks smaller.
  t.millisecond = static_cast<int>(rest % kTicksPerSecond / 10'000);
  return t;
}

std::string MyLevelModel::DateText(std::int64_t ticks) {
  return CommonUtils::GetTimeString(FromTicks(ticks), "YYYY/MM/DD");
}

MyLevelModel MyLevelModel::Parse(const nlohmann::ordered_json& obj) {
  MyLevelModel m;
  // A missing field or one of the wrong type leaves its default, and something that is no object
  // gives a default record with an empty key.
  if (!obj.is_object()) return m;
  if (auto it = obj.find("name"); it != obj.end() && it->is_string()) m.Name = it->get<std::string>();
  if (auto it = obj.find("created"); it != obj.end()) m.CreatedTime = Int64Of(*it);
  if (auto it = obj.find("updated"); it != obj.end()) m.UpdatedTime = Int64Of(*it);
  if (auto it = obj.find("key"); it != obj.end() && it->is_string()) m.DataKey = it->get<std::string>();
  if (auto it = obj.find("online_id"); it != obj.end() && it->is_string()) m.OnlineLevelId = it->get<std::string>();
  return m;
}

nlohmann::ordered_json MyLevelModel::ToJson(const std::optional<MyLevelModel>& model) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  if (!model) return j;
  j["name"] = model->Name;
  j["created"] = model->CreatedTime;
  j["updated"] = model->UpdatedTime;
  j["key"] = model->DataKey;
  j["online_id"] = model->OnlineLevelId;
  return j;
}

MyLevelModel MyLevelModel::CreateNew() {
  MyLevelModel m;
  m.CreatedTime = m.UpdatedTime = ToTicks(LocalDateTime::Now());
  m.DataKey = CommonUtils::GetRandomName() + std::to_string(m.CreatedTime);
  return m;
}

std::vector<MyLevelModel> MyLevelModel::LoadList() {
  std::vector<MyLevelModel> levels;
  std::string stored = UserDefault::GetString(UserDefault::KEY_MY_LEVELS, "", true);
  if (stored.empty()) return levels;
  std::string text;
  if (!EncodeUtils::TryDecompressionString(stored, text)) return levels;
  // With exceptions turned off, broken text yields a discarded value, which the array test below
  // turns into an empty list.
  nlohmann::ordered_json arr = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!arr.is_array()) return levels;
  for (const auto& e : arr) levels.push_back(Parse(e));
  return levels;
}

void MyLevelModel::SaveList(const std::vector<MyLevelModel>& levels) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const auto& m : levels) arr.push_back(ToJson(m));
  UserDefault::SetString(UserDefault::KEY_MY_LEVELS, EncodeUtils::CompressionString(arr.dump()), true);
  UserDefault::Flush();
}

}  // namespace umb
