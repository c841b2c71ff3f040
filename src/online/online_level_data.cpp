/*
 * Converts level records between JSON and OnlineLevelData. Parse is lenient: a missing or mistyped
 * field takes its default, and only a non-object or an empty id rejects the record. ParseStored is
 * strict and rejects the record if any field is missing or has the wrong type. ToJson writes what
 * ParseStored reads, with the counts as doubles that Truncated turns back into integers.
 */
#include "online/online_level_data.h"

#include <cmath>
#include <limits>

namespace umb {
namespace {

using nlohmann::json;

// Gives null for a missing dict, a non-object or an absent key. The result points into `dict` and
// is valid only while that stays alive and unchanged; a JSON null is returned as a value, and the
// callers' type checks turn it into the default.
const json* Member(const json* dict, const char* field) {
  if (!dict || !dict->is_object()) return nullptr;
  auto it = dict->find(field);
  return it == dict->end() ? nullptr : &*it;
}

// Stored numbers went through double precision; out-of-range values are clamped rather than undefined.
std::int64_t Truncated(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  // Casting a double outside the integer range is undefined in C++. The bound sits just under 2^63
  // (about 9.223e18), so everything that reaches the cast fits.
  if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

}  // namespace

std::string OnlineLevelData::GetString(const json* dict, const char* field, const std::string& defaultString) {
  const json* v = Member(dict, field);
  if (!v) return defaultString;
  // Only text is text: a number or a list where a name belongs keeps the default (an id then drops the record).
  return v->is_string() ? v->get<std::string>() : defaultString;
}

// An unsigned value above INT64_MAX becomes INT64_MAX instead of wrapping to a negative number; 12
// is read as 12, but 12.0 keeps the default.
std::int64_t OnlineLevelData::GetLong(const json* dict, const char* field, std::int64_t defaultVal) {
  const json* v = Member(dict, field);
  if (!v) return defaultVal;
  // Integer fields are read strictly: a fraction, text or anything else keeps the default.
  if (v->is_number_integer()) return v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX
                                          ? std::numeric_limits<std::int64_t>::max()
                                          : v->get<std::int64_t>();
  return defaultVal;
}

// Unlike GetLong this takes integers as well as fractions, so 3 reads as 3.0.
float OnlineLevelData::GetFloat(const json* dict, const char* field, float defaultVal) {
  const json* v = Member(dict, field);
  if (!v || !v->is_number()) return defaultVal;
  double d = v->get<double>();
  return std::isfinite(d) ? static_cast<float>(d) : defaultVal;
}

std::optional<OnlineLevelData> OnlineLevelData::Parse(const json& obj) {
  if (!obj.is_object()) return std::nullopt;
  OnlineLevelData d;
  d.Id = GetString(&obj, "id", "");
  if (d.Id.empty()) return std::nullopt;
  d.Name = GetString(&obj, "name", "");
  d.UserName = GetString(&obj, "user", "anonymous");
  d.Downloads = GetLong(&obj, "download", 0);
  d.Play = GetLong(&obj, "play", 0);
  d.Difficulty = GetFloat(&obj, "diff", 0);
  d.DifficultyCount = GetLong(&obj, "diff_count", 0);
  d.Like = GetLong(&obj, "like", 0);
  d.Dislike = GetLong(&obj, "dislike", 0);
  d.UploadDate = GetLong(&obj, "date", 0);
  d.Data = GetString(&obj, "data", "");
  d.Size = GetLong(&obj, "size", 0);
  return d;
}

std::optional<OnlineLevelData> OnlineLevelData::ParseStored(const nlohmann::ordered_json& js) {
  if (!js.is_object()) return std::nullopt;
  auto text = [&](const char* k, std::string& out) {
    auto it = js.find(k);
    if (it == js.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  auto number = [&](const char* k, double& out) {
    auto it = js.find(k);
    if (it == js.end() || !it->is_number()) return false;
    out = it->get<double>();
    return true;
  };
  OnlineLevelData d;
  // Left unset on purpose of the check below: they are read only after every `number` call has
  // succeeded.
  double download, play, diff, diffCount, like, dislike, date, size;
  if (!text("id", d.Id) || !text("name", d.Name) || !text("user", d.UserName) || !text("data", d.Data) ||
      !number("download", download) || !number("play", play) || !number("diff", diff) ||
      !number("diff_count", diffCount) || !number("like", like) || !number("dislike", dislike) ||
      !number("date", date) || !number("size", size))
    return std::nullopt;
  d.Downloads = Truncated(download);
  d.Play = Truncated(play);
  d.Difficulty = static_cast<float>(diff);
  d.DifficultyCount = Truncated(diffCount);
  d.Like = Truncated(like);
  d.Dislike = Truncated(dislike);
  d.UploadDate = Truncated(date);
  d.Size = Truncated(size);
  return d;
}

nlohmann::ordered_json OnlineLevelData::ToJson() const {
  // Doubles hold integers exactly up to 2^53; larger counts may be rounded when stored.
  auto num = [](std::int64_t v) { return static_cast<double>(v); };
  // ordered_json keeps insertion order, so the order of these assignments is the order in the
  // stored text.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["id"] = Id;
  j["name"] = Name;
  j["user"] = UserName;
  j["download"] = num(Downloads);
  j["play"] = num(Play);
  j["diff"] = static_cast<double>(Difficulty);
  j["diff_count"] = num(DifficultyCount);
  j["like"] = num(Like);
  j["dislike"] = num(Dislike);
  j["date"] = num(UploadDate);
  j["data"] = Data;
  j["size"] = num(Size);
  return j;
}

}  // namespace umb
